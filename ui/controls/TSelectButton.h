#pragma once

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPoint>

// What the check box and the radio button share: the hot, pressed and Space-held state they paint
// from, the whole control answering the mouse, one click per Space press, the focus lighting the
// control, and the held state forgotten on disabling. Every change of that state goes through
// RedrawCheck.
template <class Button>
class TSelectButton : public Button
{
public:
    using Button::Button;

    bool isHot() const { return m_hot; }
    bool isPressed() const { return m_pressed; }
    bool isSpaceHeld() const { return m_spaceHeld; }

protected:
    virtual void RedrawCheck() = 0;

    bool hitButton(const QPoint& pos) const override
    {
        // The whole control answers the mouse, box and caption alike.
        return this->rect().contains(pos);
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

    bool m_hot = false;
    bool m_pressed = false;
    bool m_spaceHeld = false;
};
