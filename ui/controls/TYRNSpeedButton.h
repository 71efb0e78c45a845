#pragma once

#include "ui/draw/FrameStyles.h"
#include "ui/draw/VclColor.h"

#include <QColor>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

// The push button of the control set: a flat blue face with white text (ButtonKind mbkCancel: white
// with a blue outline and blue text, light blue under the mouse), anti-aliased corners, an optional
// glyph strip and pop-up arrow. It takes the focus, clicks on Enter and Space and on the caption's
// "&" accelerator, and has a Down state that a GroupIndex makes exclusive among the buttons of one
// parent. The colour properties, skins and colour schemes are stored for the forms: the painting
// takes its colours from the kind and the enabled and hot states only.
class TYRNSpeedButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qmrt::TAlignment Alignment READ alignment WRITE setAlignment NOTIFY appearanceChanged)
    Q_PROPERTY(bool AllowAllUp READ allowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption NOTIFY appearanceChanged)
    Q_PROPERTY(vcl::TColor Color READ colorVcl WRITE setColorVcl NOTIFY appearanceChanged)
    Q_PROPERTY(vcl::TColor ColorWhenDown READ colorWhenDownVcl WRITE setColorWhenDownVcl NOTIFY appearanceChanged)
    Q_PROPERTY(
        vcl::TColor DisableFontColor READ disableFontColorVcl WRITE setDisableFontColorVcl NOTIFY appearanceChanged)
    Q_PROPERTY(TModalColorStyle ColorStyle READ colorStyle WRITE setColorStyle NOTIFY appearanceChanged)
    Q_PROPERTY(bool Down READ down WRITE setDown NOTIFY downChanged)
    Q_PROPERTY(bool Flat READ flat WRITE setFlat NOTIFY appearanceChanged)
    Q_PROPERTY(vcl::TColor FontColor READ fontColorVcl WRITE setFontColorVcl NOTIFY appearanceChanged)
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph NOTIFY appearanceChanged)
    Q_PROPERTY(QPixmap GlyphNew READ glyphNew WRITE setGlyphNew NOTIFY appearanceChanged)
    Q_PROPERTY(QPixmap GlyphArrow READ glyphArrow WRITE setGlyphArrow NOTIFY appearanceChanged)
    Q_PROPERTY(int GroupIndex READ groupIndex WRITE setGroupIndex NOTIFY appearanceChanged)
    Q_PROPERTY(
        vcl::TColor BorderFocusColor READ borderFocusColorVcl WRITE setBorderFocusColorVcl NOTIFY appearanceChanged)
    Q_PROPERTY(bool HasBorder READ hasBorder WRITE setHasBorder NOTIFY appearanceChanged)
    Q_PROPERTY(bool BoldFocusBorder READ boldFocusBorder WRITE setBoldFocusBorder NOTIFY appearanceChanged)
    Q_PROPERTY(vcl::TColor HotTrackColor READ hotTrackColorVcl WRITE setHotTrackColorVcl NOTIFY appearanceChanged)
    Q_PROPERTY(TYRNSpeedButtonLayout Layout READ buttonLayout WRITE setButtonLayout NOTIFY appearanceChanged)
    Q_PROPERTY(vcl::TColor LightColor READ lightColorVcl WRITE setLightColorVcl NOTIFY appearanceChanged)
    Q_PROPERTY(int NumGlyphs READ numGlyphs WRITE setNumGlyphs NOTIFY appearanceChanged)
    Q_PROPERTY(QMenu* PopupMenu READ popupMenu WRITE setPopupMenu NOTIFY appearanceChanged)
    Q_PROPERTY(vcl::TColor ShadowColor READ shadowColorVcl WRITE setShadowColorVcl NOTIFY appearanceChanged)
    Q_PROPERTY(TYRNSpeedButtonStyle Style READ buttonStyle WRITE setButtonStyle NOTIFY appearanceChanged)
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent NOTIFY appearanceChanged)
    Q_PROPERTY(int SkinIndex READ skinIndex WRITE setSkinIndex NOTIFY appearanceChanged)
    Q_PROPERTY(TModalButtonKind ButtonKind READ buttonKind WRITE setButtonKind NOTIFY appearanceChanged)
    Q_PROPERTY(bool TabStop READ tabStop WRITE setTabStop)
    Q_PROPERTY(QString ExtraTag READ extraTag WRITE setExtraTag)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(color, setColor)
    QV_VCL_COLOR(colorWhenDown, setColorWhenDown)
    QV_VCL_COLOR(disableFontColor, setDisableFontColor)
    QV_VCL_COLOR(fontColor, setFontColor)
    QV_VCL_COLOR(borderFocusColor, setBorderFocusColor)
    QV_VCL_COLOR(hotTrackColor, setHotTrackColor)
    QV_VCL_COLOR(lightColor, setLightColor)
    QV_VCL_COLOR(shadowColor, setShadowColor)

    // Streamed values; only mbkCancel looks different.
    enum TModalButtonKind
    {
        mbkCustom = 0,
        mbkNormal = 1,
        mbkCancel = 2,
        mbkOK = 3,
        mbkYes = 4,
        mbkNo = 5,
        mbkIgnore = 6,
        mbkSearch = 7,
        mbkReset = 8,
        mbkPrint = 9,
        mbkPreview = 10,
        mbkImport = 11,
        mbkExport = 12,
        mbkClose = 13,
        mbkInsert = 14,
        mbkDelete = 15,
        mbkModify = 16,
    };
    Q_ENUM(TModalButtonKind)

    enum TYRNSpeedButtonLayout
    {
        blGlyphLeft = 0,
        blGlyphRight = 1,
        blGlyphTop = 2,
        blGlyphBottom = 3,
    };
    Q_ENUM(TYRNSpeedButtonLayout)

    // bsNormal and bsModern offset a down face by a pixel; bsEncarta makes its caption bold.
    enum TYRNSpeedButtonStyle
    {
        bsNormal = 0,
        bsEncarta = 1,
        bsModern = 2,
    };
    Q_ENUM(TYRNSpeedButtonStyle)

    enum TModalColorStyle
    {
        lcsCustom = 0,
        lcsGold = 1,
        lcsChrome = 2,
        lcsBlue = 3,
        lcsRed = 4,
        lcsUltraFlat1 = 5,
        lcsUltraFlat2 = 6,
        lcsAqua = 7,
    };
    Q_ENUM(TModalColorStyle)

    static constexpr int noSkin = -1;
    static constexpr int lastSkin = 17;

    explicit TYRNSpeedButton(QWidget* parent = nullptr);
    ~TYRNSpeedButton() override;

    qmrt::TAlignment alignment() const { return m_alignment; }
    void setAlignment(qmrt::TAlignment value);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool value) { m_allowAllUp = value; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& value);
    QColor color() const { return m_color; }
    // kept: stored only, and unlike the other colours it keeps the skin
    void setColor(const QColor& value);
    QColor colorWhenDown() const { return m_colorWhenDown; }
    void setColorWhenDown(const QColor& value);
    QColor disableFontColor() const { return m_disableFontColor; }
    void setDisableFontColor(const QColor& value);
    // A scheme sets the colours, Flat and Style; the scheme itself is not kept (always lcsCustom).
    TModalColorStyle colorStyle() const { return lcsCustom; }
    void setColorStyle(TModalColorStyle value);
    bool down() const { return m_down; }
    // With a GroupIndex, setting a button down raises the others of its group.
    void setDown(bool value);
    bool flat() const { return m_flat; }
    void setFlat(bool value);
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& value);
    QPixmap glyph() const { return m_glyph; }
    // NumGlyphs becomes width / height.
    void setGlyph(const QPixmap& value);
    QPixmap glyphNew() const { return m_glyphNew; }
    void setGlyphNew(const QPixmap& value);
    QPixmap glyphArrow() const { return m_glyphArrow; }
    void setGlyphArrow(const QPixmap& value);
    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int value);
    QColor borderFocusColor() const { return m_borderFocusColor; }
    void setBorderFocusColor(const QColor& value);
    bool hasBorder() const { return m_hasBorder; }
    void setHasBorder(bool value);
    bool boldFocusBorder() const { return m_boldFocusBorder; }
    void setBoldFocusBorder(bool value);
    QColor hotTrackColor() const { return m_hotTrackColor; }
    void setHotTrackColor(const QColor& value);
    TYRNSpeedButtonLayout buttonLayout() const { return m_layout; }
    void setButtonLayout(TYRNSpeedButtonLayout value);
    QColor lightColor() const { return m_lightColor; }
    void setLightColor(const QColor& value);
    int numGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int value);
    QMenu* popupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu* value);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& value);
    TYRNSpeedButtonStyle buttonStyle() const { return m_style; }
    // bsModern also centres the caption.
    void setButtonStyle(TYRNSpeedButtonStyle value);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool value);
    int skinIndex() const { return m_skinIndex; }
    // -1 (none) to 17; a skin sets the stored colours and flags and the bsNormal style.
    void setSkinIndex(int value);
    TModalButtonKind buttonKind() const { return m_buttonKind; }
    void setButtonKind(TModalButtonKind value);
    bool tabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void setTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }
    // Free text for the forms; the control never reads it.
    QString extraTag() const { return m_extraTag; }
    void setExtraTag(const QString& value) { m_extraTag = value; }

    bool isHot() const { return m_hot; }
    // Takes the focus, opens the pop-up menu under the button and emits clicked.
    void Click();

    QSize sizeHint() const override;

signals:
    void clicked();
    void downChanged(bool down);
    void mouseEnter();
    void mouseExit();
    void appearanceChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Redraw();
    void storeDown(bool value);
    void storedColorChanged(QColor& field, const QColor& value);
    void ApplySkin(int index);
    void MouseEntered();
    void MouseLeft();
    QColor parentBrushColor() const;

    qmrt::TAlignment m_alignment = qmrt::taCenter;
    bool m_allowAllUp = false;
    QString m_caption;
    int m_shortcutId = 0;
    QColor m_color;
    QColor m_colorWhenDown;
    QColor m_disableFontColor;
    bool m_down = false;
    bool m_flat = false;
    QColor m_fontColor;
    QPixmap m_glyph;
    QPixmap m_glyphNew;
    QPixmap m_glyphArrow;
    int m_groupIndex = 0;
    QColor m_borderFocusColor;
    bool m_hasBorder = true;
    bool m_boldFocusBorder = false;
    QColor m_hotTrackColor;
    TYRNSpeedButtonLayout m_layout = blGlyphLeft;
    QColor m_lightColor;
    int m_numGlyphs = 0;
    QPointer<QMenu> m_popupMenu;
    QColor m_shadowColor;
    TYRNSpeedButtonStyle m_style = bsModern;
    bool m_transparent = false;
    int m_skinIndex = noSkin;
    int m_savedSkinIndex = noSkin;
    TModalButtonKind m_buttonKind = mbkNormal;
    QString m_extraTag;

    bool m_hot = false;
    bool m_mousePressed = false;
    bool m_paintSuspended = false;
};
