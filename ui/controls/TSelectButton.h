#pragma once

#include "ui/controls/AssignChanged.h"
#include "ui/draw/FrameStyles.h"
#include "ui/draw/VclColor.h"
#include "ui/draw/YRNGrafx.h"

#include <QColor>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The properties both controls publish under the same names, for their Q_OBJECT blocks (moc
// expands it). Each control adds its own: the check box its hook, the radio button its dot and tab
// settings.
#define TSELECTBUTTON_PROPERTIES                                                                                       \
    Q_PROPERTY(qmrt::TAlignment Alignment READ alignment WRITE setAlignment NOTIFY appearanceChanged)                  \
    Q_PROPERTY(bool Transparent READ transparent WRITE setTransparent NOTIFY appearanceChanged)                        \
    Q_PROPERTY(int IconSpace READ iconSpace WRITE setIconSpace NOTIFY appearanceChanged)                               \
    Q_PROPERTY(bool DrawFocusRect READ drawFocusRect WRITE setDrawFocusRect NOTIFY appearanceChanged)                  \
    Q_PROPERTY(int ThumbWidth READ thumbWidth WRITE setThumbWidth NOTIFY appearanceChanged)                            \
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph NOTIFY glyphChanged)                                            \
    Q_PROPERTY(QPixmap CheckedGlyph READ checkedGlyph WRITE setCheckedGlyph NOTIFY glyphChanged)                       \
    Q_PROPERTY(vcl::TColor Color READ colorVcl WRITE setColorVcl NOTIFY appearanceChanged)                             \
    Q_PROPERTY(vcl::TColor DisabledColor READ disabledColorVcl WRITE setDisabledColorVcl NOTIFY appearanceChanged)     \
    Q_PROPERTY(                                                                                                        \
        vcl::TColor FocusBorderColor READ focusBorderColorVcl WRITE setFocusBorderColorVcl NOTIFY appearanceChanged)   \
    Q_PROPERTY(                                                                                                        \
        vcl::TColor FocusInnerColor READ focusInnerColorVcl WRITE setFocusInnerColorVcl NOTIFY appearanceChanged)      \
    Q_PROPERTY(vcl::TColor UnFocusBorderColor READ unFocusBorderColorVcl WRITE setUnFocusBorderColorVcl NOTIFY         \
                   appearanceChanged)                                                                                  \
    Q_PROPERTY(vcl::TColor UnFocusInnerColor READ unFocusInnerColorVcl WRITE setUnFocusInnerColorVcl NOTIFY            \
                   appearanceChanged)                                                                                  \
    Q_PROPERTY(vcl::TColor MouseInBorderColor READ mouseInBorderColorVcl WRITE setMouseInBorderColorVcl NOTIFY         \
                   appearanceChanged)                                                                                  \
    Q_PROPERTY(vcl::TColor MouseInInnerColor READ mouseInInnerColorVcl WRITE setMouseInInnerColorVcl NOTIFY            \
                   appearanceChanged)                                                                                  \
    Q_PROPERTY(vcl::TColor MouseOutBorderColor READ mouseOutBorderColorVcl WRITE setMouseOutBorderColorVcl NOTIFY      \
                   appearanceChanged)                                                                                  \
    Q_PROPERTY(vcl::TColor MouseOutInnerColor READ mouseOutInnerColorVcl WRITE setMouseOutInnerColorVcl NOTIFY         \
                   appearanceChanged)                                                                                  \
    Q_PROPERTY(vcl::TColor CheckedAreaSelectColor READ checkedAreaSelectColorVcl WRITE setCheckedAreaSelectColorVcl    \
                   NOTIFY appearanceChanged)                                                                           \
    Q_PROPERTY(vcl::TColor CheckedAreaSelectBorderColor READ checkedAreaSelectBorderColorVcl WRITE                     \
                   setCheckedAreaSelectBorderColorVcl NOTIFY appearanceChanged)                                        \
    Q_PROPERTY(QString ExtraTag READ extraTag WRITE setExtraTag)

// What the check box and the radio button share: their common properties and defaults, the hot,
// pressed and Space-held state they paint from, the whole control answering the mouse, one click
// per Space press, Enter acting as Tab, the focus lighting the control, the held state forgotten
// on disabling, and the painting around the box (background, state colours, glyph frame,
// caption). Every change of that state goes through RedrawCheck. Control is the control itself
// (its signals and its own part of the painting), Button the Qt button it stands on.
template <class Control, class Button>
class TSelectButton : public Button
{
public:
    explicit TSelectButton(QWidget* parent)
        : Button(parent)
    {
        useDefaultFont();
    }
    TSelectButton(const QString& caption, QWidget* parent)
        : Button(caption, parent)
    {
        useDefaultFont();
    }

    bool isHot() const { return m_hot; }
    bool isPressed() const { return m_pressed; }
    bool isSpaceHeld() const { return m_spaceHeld; }

    // Layout (VCL) values of the shared colour properties.
    QV_VCL_COLOR(color, setColor)
    QV_VCL_COLOR(disabledColor, setDisabledColor)
    QV_VCL_COLOR(focusBorderColor, setFocusBorderColor)
    QV_VCL_COLOR(focusInnerColor, setFocusInnerColor)
    QV_VCL_COLOR(unFocusBorderColor, setUnFocusBorderColor)
    QV_VCL_COLOR(unFocusInnerColor, setUnFocusInnerColor)
    QV_VCL_COLOR(mouseInBorderColor, setMouseInBorderColor)
    QV_VCL_COLOR(mouseInInnerColor, setMouseInInnerColor)
    QV_VCL_COLOR(mouseOutBorderColor, setMouseOutBorderColor)
    QV_VCL_COLOR(mouseOutInnerColor, setMouseOutInnerColor)
    QV_VCL_COLOR(checkedAreaSelectColor, setCheckedAreaSelectColor)
    QV_VCL_COLOR(checkedAreaSelectBorderColor, setCheckedAreaSelectBorderColor)

    qmrt::TAlignment alignment() const { return m_alignment; }
    void setAlignment(qmrt::TAlignment value) { setField(m_alignment, value); }
    bool transparent() const { return m_transparent; }
    void setTransparent(bool value) { setField(m_transparent, value); }
    int iconSpace() const { return m_iconSpace; }
    void setIconSpace(int value)
    {
        if (!qmrt::assign(m_iconSpace, value))
            return;
        this->updateGeometry();
        RedrawCheck();
    }
    bool drawFocusRect() const { return m_drawFocusRect; }
    void setDrawFocusRect(bool value) { setField(m_drawFocusRect, value); }
    int thumbWidth() const { return m_thumbWidth; }
    QPixmap glyph() const { return m_glyph; }
    void setGlyph(const QPixmap& value) { setStrip(m_glyph, value); }
    QPixmap checkedGlyph() const { return m_checkedGlyph; }
    void setCheckedGlyph(const QPixmap& value) { setStrip(m_checkedGlyph, value); }
    QColor color() const { return m_color; }
    void setColor(const QColor& value) { setField(m_color, value); }
    QColor disabledColor() const { return m_disabledColor; }
    void setDisabledColor(const QColor& value) { setField(m_disabledColor, value); }
    // kept: one pair of these stored-only colours redraws also when set to the value it has (the
    // check box's focus pair, the radio button's unfocus pair).
    QColor focusBorderColor() const { return m_focusBorderColor; }
    void setFocusBorderColor(const QColor& value)
    {
        setField(m_focusBorderColor, value, Control::FocusColorsRedrawAlways);
    }
    QColor focusInnerColor() const { return m_focusInnerColor; }
    void setFocusInnerColor(const QColor& value)
    {
        setField(m_focusInnerColor, value, Control::FocusColorsRedrawAlways);
    }
    QColor unFocusBorderColor() const { return m_unFocusBorderColor; }
    void setUnFocusBorderColor(const QColor& value)
    {
        setField(m_unFocusBorderColor, value, !Control::FocusColorsRedrawAlways);
    }
    QColor unFocusInnerColor() const { return m_unFocusInnerColor; }
    void setUnFocusInnerColor(const QColor& value)
    {
        setField(m_unFocusInnerColor, value, !Control::FocusColorsRedrawAlways);
    }
    QColor mouseInBorderColor() const { return m_mouseInBorderColor; }
    void setMouseInBorderColor(const QColor& value) { setField(m_mouseInBorderColor, value); }
    QColor mouseInInnerColor() const { return m_mouseInInnerColor; }
    void setMouseInInnerColor(const QColor& value) { setField(m_mouseInInnerColor, value); }
    QColor mouseOutBorderColor() const { return m_mouseOutBorderColor; }
    void setMouseOutBorderColor(const QColor& value) { setField(m_mouseOutBorderColor, value); }
    QColor mouseOutInnerColor() const { return m_mouseOutInnerColor; }
    void setMouseOutInnerColor(const QColor& value) { setField(m_mouseOutInnerColor, value); }
    QColor checkedAreaSelectColor() const { return m_checkedAreaSelectColor; }
    void setCheckedAreaSelectColor(const QColor& value) { setField(m_checkedAreaSelectColor, value); }
    QColor checkedAreaSelectBorderColor() const { return m_checkedAreaSelectBorderColor; }
    void setCheckedAreaSelectBorderColor(const QColor& value) { setField(m_checkedAreaSelectBorderColor, value); }
    // Free text for the forms; the control never reads it.
    QString extraTag() const { return m_extraTag; }
    void setExtraTag(const QString& value) { m_extraTag = value; }

    QSize sizeHint() const override
    {
        return yrn::SelectControlSizeHint(this->fontMetrics(), this->text(), m_thumbWidth, m_iconSpace, m_glyph,
                                          m_checkedGlyph);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void RedrawCheck()
    {
        this->update();
        emit control().appearanceChanged();
    }

    // A setting that the control paints from: a change redraws it.
    template <class T>
    void setField(T& field, const T& value, bool redrawUnchanged = false)
    {
        if (qmrt::assign(field, value) || redrawUnchanged)
            RedrawCheck();
    }

    bool hitButton(const QPoint& pos) const override
    {
        // The whole control answers the mouse, box and caption alike.
        return this->rect().contains(pos);
    }

    void enterEvent(QEnterEvent* event) override
    {
        if (hoverIgnored())
            return;
        Button::enterEvent(event);
        setHot(true);
        emit control().mouseEnter();
    }

    void leaveEvent(QEvent* event) override
    {
        if (hoverIgnored())
            return;
        Button::leaveEvent(event);
        setHot(false);
        emit control().mouseLeave();
    }

    void focusInEvent(QFocusEvent* event) override
    {
        Button::focusInEvent(event);
        m_hot = true;
        RedrawCheck();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        Button::focusOutEvent(event);
        m_hot = false;
        RedrawCheck();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_tabOnEnter && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            // Enter acts as Tab: a posted Tab moves the focus once this key is handled.
            QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            // One click per press: a held key's repeats only keep the pressed look.
            if (!event->isAutoRepeat() && !m_spaceHeld) {
                this->click();
                m_spaceHeld = true;
                RedrawCheck();
            }
            event->accept();
            return;
        }
        Button::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space) {
            if (!event->isAutoRepeat()) {
                m_spaceHeld = false;
                RedrawCheck();
            }
            event->accept();
            return;
        }
        Button::keyReleaseEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        Button::mousePressEvent(event);
        if (event->button() == Qt::LeftButton) {
            m_pressed = true;
            RedrawCheck();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        Button::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton) {
            m_pressed = false;
            RedrawCheck();
        }
    }

    void changeEvent(QEvent* event) override
    {
        Button::changeEvent(event);
        if (event->type() == QEvent::EnabledChange) {
            // Keys and buttons released while disabled never reach the control: forget the held state.
            if (!this->isEnabled())
                m_hot = m_pressed = m_spaceHeld = false;
            RedrawCheck();
        } else if (event->type() == QEvent::FontChange) {
            this->updateGeometry();
        }
    }

    // Everything but the vector box, which the control draws (DrawVectorBox) when the strip of its
    // state is empty.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // isEnabled() is already false when any parent is disabled.
        const bool enabled = this->isEnabled();
        if (!m_transparent)
            painter.fillRect(this->rect(), m_color);

        QColor fill = m_mouseOutInnerColor, border = m_mouseOutBorderColor;
        if (m_pressed || m_spaceHeld) {
            fill = m_checkedAreaSelectColor;
            border = m_checkedAreaSelectBorderColor;
        } else if (m_hot) {
            fill = m_mouseInInnerColor;
            border = m_mouseInBorderColor;
        }

        const QRect client = this->rect();
        QRect box = yrn::SelectBoxRect(client, m_thumbWidth);
        // A checked control without CheckedGlyph draws the vector box, never the unchecked strip.
        const QPixmap& strip = control().ShowsCheckedGlyph() ? m_checkedGlyph : m_glyph;
        if (strip.width() >= yrn::GlyphFrameCount)
            box = yrn::DrawGlyphFrame(painter, strip, yrn::GlyphFrameFor(this->hasFocus(), m_hot, m_pressed, enabled),
                                      box);
        else
            control().DrawVectorBox(painter, box, fill, border, enabled);

        painter.setFont(this->font());
        yrn::DrawSelectCaption(painter, this->text(), client, box.left() + box.width(), m_iconSpace,
                               m_alignment == qmrt::taRightJustify,
                               enabled ? this->palette().color(QPalette::WindowText) : m_disabledColor,
                               m_drawFocusRect && this->hasFocus());
    }

    bool m_hot = false;
    bool m_pressed = false;
    bool m_spaceHeld = false;

    // The defaults both share; each control sets the rest of its own.
    qmrt::TAlignment m_alignment = qmrt::taLeftJustify;
    bool m_transparent = false;
    int m_iconSpace = 8;
    bool m_drawFocusRect = false;
    int m_thumbWidth = 16;
    bool m_tabOnEnter = true;
    QPixmap m_glyph;
    QPixmap m_checkedGlyph;
    QColor m_color = vcl::toQColor(vcl::clBtnFace);
    QColor m_disabledColor = vcl::toQColor(0x808080);
    QColor m_focusBorderColor = yrn::ActiveBorderColor();
    QColor m_focusInnerColor = vcl::toQColor(0x800000);
    QColor m_unFocusBorderColor = vcl::toQColor(0x800000);
    QColor m_unFocusInnerColor = yrn::ActiveBorderColor();
    QColor m_mouseInBorderColor = vcl::toQColor(0x008000);
    QColor m_mouseInInnerColor = yrn::ActiveBorderColor();
    QColor m_mouseOutBorderColor = vcl::toQColor(0x800000);
    QColor m_mouseOutInnerColor = vcl::toQColor(0xFFFFFF);
    QColor m_checkedAreaSelectColor = vcl::toQColor(12632256);
    QColor m_checkedAreaSelectBorderColor = yrn::ActiveBorderColor();
    QString m_extraTag;

private:
    Control& control() { return static_cast<Control&>(*this); }

    void useDefaultFont() { this->setFont(QFont(QStringLiteral("微软雅黑"), 10)); }

    // kept: the check box ignores the mouse coming and going while disabled; the radio button
    // still reports it, without the hot look.
    bool hoverIgnored() const { return Control::HoverIgnoredWhileDisabled && !this->isEnabled(); }

    void setHot(bool hot)
    {
        if (!this->isEnabled())
            return;
        m_hot = hot;
        RedrawCheck();
    }

    void setStrip(QPixmap& field, const QPixmap& value)
    {
        if (value.cacheKey() == field.cacheKey())
            return;
        field = value;
        this->updateGeometry();
        this->update();
        emit control().glyphChanged();
    }
};
