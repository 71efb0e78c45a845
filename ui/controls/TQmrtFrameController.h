#pragma once

#include "ui/draw/FrameStyles.h"
#include "ui/draw/VclColor.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// Shared frame colours and styles for attached controls. Each setting is written into an
// attached control through its property of the same name, when it has one.
class TQmrtFrameController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vcl::TColor Color READ colorVcl WRITE setColorVcl NOTIFY settingsChanged)
    Q_PROPERTY(vcl::TColor DisabledColor READ disabledColorVcl WRITE setDisabledColorVcl NOTIFY settingsChanged)
    Q_PROPERTY(vcl::TColor FlatButtonColor READ flatButtonColorVcl WRITE setFlatButtonColorVcl NOTIFY settingsChanged)
    Q_PROPERTY(bool FlatButtons READ flatButtons WRITE setFlatButtons NOTIFY settingsChanged)
    Q_PROPERTY(vcl::TColor FocusColor READ focusColorVcl WRITE setFocusColorVcl NOTIFY settingsChanged)
    Q_PROPERTY(vcl::TColor FrameColor READ frameColorVcl WRITE setFrameColorVcl NOTIFY settingsChanged)
    Q_PROPERTY(vcl::TColor FrameHotColor READ frameHotColorVcl WRITE setFrameHotColorVcl NOTIFY settingsChanged)
    Q_PROPERTY(qmrt::TFrameStyleEx FrameHotStyle READ frameHotStyle WRITE setFrameHotStyle NOTIFY settingsChanged)
    Q_PROPERTY(bool FrameHotTrack READ frameHotTrack WRITE setFrameHotTrack NOTIFY settingsChanged)
    Q_PROPERTY(qmrt::TSides FrameSides READ frameSides WRITE setFrameSides NOTIFY settingsChanged)
    Q_PROPERTY(qmrt::TFrameStyleEx FrameStyle READ frameStyle WRITE setFrameStyle NOTIFY settingsChanged)
    Q_PROPERTY(bool FrameVisible READ frameVisible WRITE setFrameVisible NOTIFY settingsChanged)
    Q_PROPERTY(qmrt::TFramingPreference FramingPreference READ framingPreference WRITE setFramingPreference NOTIFY
                   settingsChanged)
    Q_PROPERTY(bool ParentColor READ parentColor WRITE setParentColor NOTIFY settingsChanged)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(color, setColor)
    QV_VCL_COLOR(disabledColor, setDisabledColor)
    QV_VCL_COLOR(flatButtonColor, setFlatButtonColor)
    QV_VCL_COLOR(focusColor, setFocusColor)
    QV_VCL_COLOR(frameColor, setFrameColor)
    QV_VCL_COLOR(frameHotColor, setFrameHotColor)

    // What a broadcast carries; ccAll writes every setting.
    enum TChange
    {
        ccAll = 0,
        ccColor = 1,
        ccFocusColor = 2,
        ccDisabledColor = 3,
        ccParentColor = 4,
        ccFlatButtonColor = 5,
        ccFlatButtons = 6,
        ccFrameColor = 7,
        ccFrameHotColor = 8,
        ccFrameHotTrack = 9,
        ccFrameHotStyle = 10,
        ccFrameSides = 11,
        ccFrameStyle = 12,
        ccFrameVisible = 13,
        ccFramingPreference = 14,
    };
    Q_ENUM(TChange)

    explicit TQmrtFrameController(QObject* parent = nullptr);
    ~TQmrtFrameController() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& value);
    QColor disabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor& value);
    QColor flatButtonColor() const { return m_flatButtonColor; }
    void setFlatButtonColor(const QColor& value);
    bool flatButtons() const { return m_flatButtons; }
    void setFlatButtons(bool value);
    QColor focusColor() const { return m_focusColor; }
    void setFocusColor(const QColor& value);
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor& value);
    QColor frameHotColor() const { return m_frameHotColor; }
    void setFrameHotColor(const QColor& value);
    qmrt::TFrameStyleEx frameHotStyle() const { return m_frameHotStyle; }
    void setFrameHotStyle(qmrt::TFrameStyleEx value);
    bool frameHotTrack() const { return m_frameHotTrack; }
    void setFrameHotTrack(bool value);
    qmrt::TSides frameSides() const { return m_frameSides; }
    void setFrameSides(qmrt::TSides value);
    qmrt::TFrameStyleEx frameStyle() const { return m_frameStyle; }
    void setFrameStyle(qmrt::TFrameStyleEx value);
    bool frameVisible() const { return m_frameVisible; }
    void setFrameVisible(bool value);
    qmrt::TFramingPreference framingPreference() const { return m_framingPreference; }
    void setFramingPreference(qmrt::TFramingPreference value);
    bool parentColor() const { return m_parentColor; }
    void setParentColor(bool value);

    void AttachPanel(QWidget* control);
    void DetachPanel(QWidget* control);
    QList<QWidget*> attachedControls() const;

    void ApplyTo(QWidget* control, TChange change);
    void NotifyAll(TChange change);
    void BeginUpdate();
    void EndUpdate();
    // Copies every setting without broadcasting each one; one broadcast at the end.
    void Assign(const TQmrtFrameController& source);

signals:
    void settingsChanged();

private:
    void changed(TChange change);

    QColor m_color;
    QColor m_disabledColor;
    QColor m_flatButtonColor;
    bool m_flatButtons = true;
    QColor m_focusColor;
    QColor m_frameColor;
    QColor m_frameHotColor;
    qmrt::TFrameStyleEx m_frameHotStyle = qmrt::fsFlatBold;
    bool m_frameHotTrack = false;
    qmrt::TSides m_frameSides = qmrt::allSides;
    qmrt::TFrameStyleEx m_frameStyle = qmrt::fsFlat;
    bool m_frameVisible = false;
    qmrt::TFramingPreference m_framingPreference = qmrt::fpXPThemes;
    bool m_parentColor = false;

    QList<QPointer<QWidget>> m_controls;
    int m_updateCount = 0;
};
