#pragma once

#include "ui/controls/TSelectButton.h"
#include "ui/draw/VclColor.h"

#include <QColor>
#include <QRadioButton>
#include <QString>

// The radio button of the control set: Qt's checked state and exclusivity among the buttons of one
// parent, painted completely by the control. The circle is a frame of a five-frame glyph strip
// (normal, focused, hot, pressed, disabled; Glyph unchecked, CheckedGlyph checked), or a vector
// circle with a dot when the strip of the state is empty. With TabOnEnter, Enter moves the focus on
// as Tab does. The focus and unfocus colours are stored only.
class TYRNRadioButton : public TSelectButton<TYRNRadioButton, QRadioButton>
{
    Q_OBJECT
    TSELECTBUTTON_PROPERTIES
    Q_PROPERTY(vcl::TColor CheckPointColor READ checkPointColorVcl WRITE setCheckPointColorVcl NOTIFY appearanceChanged)
    Q_PROPERTY(bool TabOnEnter READ tabOnEnter WRITE setTabOnEnter)
    Q_PROPERTY(bool TabStop READ tabStop WRITE setTabStop)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(checkPointColor, setCheckPointColor)

    explicit TYRNRadioButton(QWidget* parent = nullptr);
    explicit TYRNRadioButton(const QString& caption, QWidget* parent = nullptr);
    ~TYRNRadioButton() override;

    // Below 2 the desktop's thumb width less 4 (13) is taken.
    void setThumbWidth(int value);
    QColor checkPointColor() const { return m_checkPointColor; }
    void setCheckPointColor(const QColor& value);
    bool tabOnEnter() const { return m_tabOnEnter; }
    void setTabOnEnter(bool value) { m_tabOnEnter = value; }
    // Without a tab stop Tab passes the button by; a click still focuses it.
    bool tabStop() const { return focusPolicy() == Qt::StrongFocus; }
    void setTabStop(bool value) { setFocusPolicy(value ? Qt::StrongFocus : Qt::ClickFocus); }

signals:
    void appearanceChanged();
    void glyphChanged();
    void mouseEnter();
    void mouseLeave();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TSelectButton<TYRNRadioButton, QRadioButton>;
    static constexpr bool FocusColorsRedrawAlways = false;
    static constexpr bool HoverIgnoredWhileDisabled = false;

    void init();
    bool ShowsCheckedGlyph() const;
    void DrawVectorBox(QPainter& painter, const QRect& box, const QColor& fill, const QColor& border, bool enabled);

    QColor m_checkPointColor;
};
