#pragma once

#include "ui/controls/TQmrtFrameController.h"
#include "ui/draw/FrameStyles.h"
#include "ui/draw/VclColor.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

// The layout panel of the dialogs: a frame band (outer style, BorderWidth lines of BorderColor,
// inner style) on BorderSides, a face of Color, a gradient or nothing (Transparent), an optional
// background picture, grid and caption. Disabling it disables its children and enabling it
// restores the ones that were enabled before.
class TQmrtPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qmrt::TAlign Align READ align WRITE setAlign NOTIFY layoutChanged)
    Q_PROPERTY(qmrt::TAlignment Alignment READ alignment WRITE setAlignment NOTIFY faceChanged)
    Q_PROPERTY(
        qmrt::TAlignmentVertical AlignmentVertical READ alignmentVertical WRITE setAlignmentVertical NOTIFY faceChanged)
    Q_PROPERTY(QPixmap BackgroundPicture READ backgroundPicture WRITE setBackgroundPicture NOTIFY faceChanged)
    Q_PROPERTY(
        qmrt::TQmrtPicOptions BackgroundOptions READ backgroundOptions WRITE setBackgroundOptions NOTIFY faceChanged)
    Q_PROPERTY(int BevelWidth READ bevelWidth WRITE setBevelWidth NOTIFY frameChanged)
    Q_PROPERTY(qmrt::TFrameStyleEx BorderInner READ borderInner WRITE setBorderInner NOTIFY frameChanged)
    Q_PROPERTY(qmrt::TFrameStyleEx BorderOuter READ borderOuter WRITE setBorderOuter NOTIFY frameChanged)
    Q_PROPERTY(qmrt::TSides BorderSides READ borderSides WRITE setBorderSides NOTIFY frameChanged)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth NOTIFY frameChanged)
    Q_PROPERTY(vcl::TColor BorderColor READ borderColorVcl WRITE setBorderColorVcl NOTIFY frameChanged)
    Q_PROPERTY(vcl::TColor BorderHighlight READ borderHighlightVcl WRITE setBorderHighlightVcl NOTIFY frameChanged)
    Q_PROPERTY(vcl::TColor BorderShadow READ borderShadowVcl WRITE setBorderShadowVcl NOTIFY frameChanged)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(vcl::TColor Color READ colorVcl WRITE setColorVcl NOTIFY colorChanged)
    Q_PROPERTY(bool ParentColor READ parentColor WRITE setParentColor NOTIFY colorChanged)
    Q_PROPERTY(vcl::TColor FlatColor READ flatColorVcl WRITE setFlatColorVcl NOTIFY frameChanged)
    Q_PROPERTY(int FlatColorAdjustment READ flatColorAdjustment WRITE setFlatColorAdjustment NOTIFY frameChanged)
    Q_PROPERTY(TQmrtFrameController* FrameController READ frameController WRITE setFrameController NOTIFY
                   frameControllerChanged)
    Q_PROPERTY(bool FullRepaint READ fullRepaint WRITE setFullRepaint NOTIFY optionsChanged)
    Q_PROPERTY(
        vcl::TColor GradientColorStart READ gradientColorStartVcl WRITE setGradientColorStartVcl NOTIFY faceChanged)
    Q_PROPERTY(vcl::TColor GradientColorStop READ gradientColorStopVcl WRITE setGradientColorStopVcl NOTIFY faceChanged)
    Q_PROPERTY(
        qmrt::TGradientDirection GradientDirection READ gradientDirection WRITE setGradientDirection NOTIFY faceChanged)
    Q_PROPERTY(vcl::TColor GridColor READ gridColorVcl WRITE setGridColorVcl NOTIFY faceChanged)
    Q_PROPERTY(qmrt::TQmrtGridStyle GridStyle READ gridStyle WRITE setGridStyle NOTIFY faceChanged)
    Q_PROPERTY(int GridXSize READ gridXSize WRITE setGridXSize NOTIFY faceChanged)
    Q_PROPERTY(int GridYSize READ gridYSize WRITE setGridYSize NOTIFY faceChanged)
    Q_PROPERTY(bool Locked READ locked WRITE setLocked NOTIFY optionsChanged)
    Q_PROPERTY(
        bool ShowDockClientCaptions READ showDockClientCaptions WRITE setShowDockClientCaptions NOTIFY optionsChanged)
    Q_PROPERTY(bool ShowGrid READ showGrid WRITE setShowGrid NOTIFY faceChanged)
    Q_PROPERTY(bool ThemeAware READ themeAware WRITE setThemeAware NOTIFY faceChanged)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent NOTIFY faceChanged)
    Q_PROPERTY(bool UseGradients READ useGradients WRITE setUseGradients NOTIFY faceChanged)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(borderColor, setBorderColor)
    QV_VCL_COLOR(borderHighlight, setBorderHighlight)
    QV_VCL_COLOR(borderShadow, setBorderShadow)
    QV_VCL_COLOR(color, setColor)
    QV_VCL_COLOR(flatColor, setFlatColor)
    QV_VCL_COLOR(gradientColorStart, setGradientColorStart)
    QV_VCL_COLOR(gradientColorStop, setGradientColorStop)
    QV_VCL_COLOR(gridColor, setGridColor)

    explicit TQmrtPanel(QWidget* parent = nullptr);
    ~TQmrtPanel() override;

    qmrt::TAlign align() const { return m_align; }
    void setAlign(qmrt::TAlign value);
    qmrt::TAlignment alignment() const { return m_alignment; }
    void setAlignment(qmrt::TAlignment value);
    qmrt::TAlignmentVertical alignmentVertical() const { return m_alignmentVertical; }
    void setAlignmentVertical(qmrt::TAlignmentVertical value);
    QPixmap backgroundPicture() const { return m_backgroundPicture; }
    void setBackgroundPicture(const QPixmap& value);
    qmrt::TQmrtPicOptions backgroundOptions() const { return m_backgroundOptions; }
    void setBackgroundOptions(qmrt::TQmrtPicOptions value);
    int bevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int value);
    qmrt::TFrameStyleEx borderInner() const { return m_borderInner; }
    void setBorderInner(qmrt::TFrameStyleEx value);
    qmrt::TFrameStyleEx borderOuter() const { return m_borderOuter; }
    void setBorderOuter(qmrt::TFrameStyleEx value);
    qmrt::TSides borderSides() const { return m_borderSides; }
    void setBorderSides(qmrt::TSides value);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int value);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& value);
    QColor borderHighlight() const { return m_borderHighlight; }
    void setBorderHighlight(const QColor& value);
    QColor borderShadow() const { return m_borderShadow; }
    void setBorderShadow(const QColor& value);
    QString caption() const { return m_caption; }
    void setCaption(const QString& value);
    // With ParentColor the parent's colour (its Color when it is a panel, else its background).
    QColor color() const;
    void setColor(const QColor& value);
    bool parentColor() const { return m_parentColor; }
    void setParentColor(bool value);
    QColor flatColor() const { return m_flatColor; }
    void setFlatColor(const QColor& value);
    int flatColorAdjustment() const { return m_flatColorAdjustment; }
    void setFlatColorAdjustment(int value);
    TQmrtFrameController* frameController() const { return m_frameController; }
    void setFrameController(TQmrtFrameController* value);
    bool fullRepaint() const { return m_fullRepaint; }
    void setFullRepaint(bool value);
    QColor gradientColorStart() const { return m_gradientColorStart; }
    void setGradientColorStart(const QColor& value);
    QColor gradientColorStop() const { return m_gradientColorStop; }
    void setGradientColorStop(const QColor& value);
    qmrt::TGradientDirection gradientDirection() const { return m_gradientDirection; }
    void setGradientDirection(qmrt::TGradientDirection value);
    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& value);
    qmrt::TQmrtGridStyle gridStyle() const { return m_gridStyle; }
    void setGridStyle(qmrt::TQmrtGridStyle value);
    int gridXSize() const { return m_gridXSize; }
    void setGridXSize(int value);
    int gridYSize() const { return m_gridYSize; }
    void setGridYSize(int value);
    bool locked() const { return m_locked; }
    void setLocked(bool value);
    bool showDockClientCaptions() const { return m_showDockClientCaptions; }
    void setShowDockClientCaptions(bool value);
    bool showGrid() const { return m_showGrid; }
    void setShowGrid(bool value);
    bool themeAware() const { return m_themeAware; }
    void setThemeAware(bool value);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool value);
    bool useGradients() const { return m_useGradients; }
    void setUseGradients(bool value);

    // The face: inside BorderWidth on all four sides and the frame styles on BorderSides.
    QRect clientRect() const;
    // rect less the frame-style widths on BorderSides, and less BorderWidth all round on request.
    QRect AdjustBorderRect(const QRect& rect, bool includeBorderWidth) const;
    // Moves and sizes the panel; under alBottom a new height keeps the bottom edge, under alRight a
    // new width keeps the right edge.
    void SetBounds(int left, int top, int width, int height);
    // Takes the frame look of the frame controller when it shows frames.
    void ApplyFrameController();
    // Whether gradients follow the desktop's caption colours; a Qt style is always active.
    static bool themesEnabled() { return true; }

signals:
    void colorChanged();
    void captionChanged();
    void frameChanged();
    void faceChanged();
    void layoutChanged();
    void optionsChanged();
    void frameControllerChanged();
    void mouseEnter();
    void mouseLeave();
    // The title bars drag and maximise their dialog from these.
    void mouseDown(QMouseEvent* event);
    void dblClick();
    // After the face, grid and caption: a handler may paint over them.
    void paint(QPainter* painter);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateFrame();
    void updateOpaque();
    void faceUpdate();
    QColor parentFace() const;
    bool hasPicture() const { return !m_backgroundPicture.isNull(); }
    void paintGrid(QPainter& painter, const QRect& rect) const;
    void drawCaption(QPainter& painter, QRect rect) const;
    void childrenEnabledChanged();

    qmrt::TAlign m_align = qmrt::alNone;
    qmrt::TAlignment m_alignment = qmrt::taCenter;
    qmrt::TAlignmentVertical m_alignmentVertical = qmrt::avCenter;
    QPixmap m_backgroundPicture;
    qmrt::TQmrtPicOptions m_backgroundOptions;
    int m_bevelWidth = 1;
    qmrt::TFrameStyleEx m_borderInner = qmrt::fsNone;
    qmrt::TFrameStyleEx m_borderOuter = qmrt::fsNone;
    qmrt::TSides m_borderSides = qmrt::allSides;
    int m_borderWidth = 0;
    QColor m_borderColor;
    QColor m_borderHighlight;
    QColor m_borderShadow;
    QString m_caption;
    QColor m_color;
    bool m_parentColor = false;
    QColor m_flatColor;
    int m_flatColorAdjustment = 30;
    QPointer<TQmrtFrameController> m_frameController;
    bool m_fullRepaint = true;
    QColor m_gradientColorStart;
    QColor m_gradientColorStop;
    qmrt::TGradientDirection m_gradientDirection = qmrt::gdHorizontalEnd;
    QColor m_gridColor;
    qmrt::TQmrtGridStyle m_gridStyle = qmrt::gsDots;
    int m_gridXSize = 8;
    int m_gridYSize = 8;
    bool m_locked = false;
    bool m_showDockClientCaptions = true;
    bool m_showGrid = false;
    bool m_themeAware = true;
    bool m_transparent = false;
    bool m_useGradients = false;

    // While disabled: the children that were already disabled, which enabling leaves disabled.
    QList<QPointer<QWidget>> m_disabledChildren;
};
