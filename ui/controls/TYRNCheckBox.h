#pragma once

#include "ui/controls/TSelectButton.h"
#include "ui/draw/VclColor.h"

#include <QCheckBox>
#include <QColor>
#include <QString>

// The check box of the control set: Qt's check state, keys and clicks, painted completely by the
// control. The box is a frame of a five-frame glyph strip (normal, focused, hot, pressed, disabled;
// Glyph unchecked, CheckedGlyph checked), or a vector box with a hook or a filled square when the
// strip of the state is empty. Enter moves the focus on as Tab does. Of the colours only
// DisabledColor, HookColor, the mouse-in, mouse-out and checked-area colours reach the painting;
// the focus and unfocus colours are stored only.
class TYRNCheckBox : public TSelectButton<TYRNCheckBox, QCheckBox>
{
    Q_OBJECT
    TSELECTBUTTON_PROPERTIES
    Q_PROPERTY(vcl::TColor HookColor READ hookColorVcl WRITE setHookColorVcl NOTIFY appearanceChanged)
    Q_PROPERTY(THookStyle HookStyle READ hookStyle WRITE setHookStyle NOTIFY appearanceChanged)

public:
    // Layout (VCL) values of the colour properties.
    QV_VCL_COLOR(hookColor, setHookColor)

    // Streamed values.
    enum THookStyle
    {
        HS_Hook = 0,
        HS_Rectangle = 1,
    };
    Q_ENUM(THookStyle)

    explicit TYRNCheckBox(QWidget* parent = nullptr);
    explicit TYRNCheckBox(const QString& caption, QWidget* parent = nullptr);
    ~TYRNCheckBox() override;

    // Always 16: the check box keeps its box size whatever a layout stores.
    void setThumbWidth(int value);
    QColor hookColor() const { return m_hookColor; }
    void setHookColor(const QColor& value);
    THookStyle hookStyle() const { return m_hookStyle; }
    void setHookStyle(THookStyle value);

signals:
    void appearanceChanged();
    void glyphChanged();
    void mouseEnter();
    void mouseLeave();

private:
    friend class TSelectButton<TYRNCheckBox, QCheckBox>;
    static constexpr bool FocusColorsRedrawAlways = true;
    static constexpr bool HoverIgnoredWhileDisabled = true;

    void init();
    bool ShowsCheckedGlyph() const;
    void DrawVectorBox(QPainter& painter, const QRect& box, const QColor& fill, const QColor& border, bool enabled);

    QColor m_hookColor;
    THookStyle m_hookStyle = HS_Hook;
};
