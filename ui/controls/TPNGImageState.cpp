#include "ui/controls/TPNGImageState.h"

#include <QMouseEvent>
#include <QPainter>

TPNGImageState::TPNGImageState(QWidget* parent)
    : PngImageControl(parent)
{
    setShowHint(true);
}

TPNGImageState::~TPNGImageState() = default;

void TPNGImageState::SetState(int index, const QPixmap& value)
{
    if (value.cacheKey() == m_states[index].cacheKey())
        return;
    m_states[index] = value;
    // An emptied state that is shown falls back to the first state when painted. Emptying
    // another state no longer drops the one shown.
    StatePngChanged(value, true);
}

void TPNGImageState::setStateDisabled(const QPixmap& value)
{
    if (value.cacheKey() == m_stateDisabled.cacheKey())
        return;
    m_stateDisabled = value;
    StatePngChanged(value, false);
}

void TPNGImageState::StatePngChanged(const QPixmap& image, bool exact)
{
    AutoSizeTo(image, exact);
    update();
    emit pictureChange();
}

void TPNGImageState::setStateIndex(int value)
{
    const int index = value == 2 || value == 3 ? value : 1;
    if (!hasWidth(m_states[index]))
        return;
    if (index != m_current) {
        m_current = index;
        update();
    }
    if (index != m_stateIndex) {
        m_stateIndex = index;
        emit stateIndexChanged(index);
    }
}

void TPNGImageState::paintEvent(QPaintEvent*)
{
    const QPixmap* current = &m_states[m_current];
    if ((m_current == 0 || current->width() < 1) && hasWidth(m_states[1]))
        current = &m_states[1];
    const QPixmap& image = isEnabled() || m_stateDisabled.width() == 0 ? *current : m_stateDisabled;
    QPainter painter(this);
    PaintImage(painter, image, QPixmap(), QPoint());
}

// Hover only reports, and also while disabled.
void TPNGImageState::enterEvent(QEnterEvent* event)
{
    PngImageControl::enterEvent(event);
    emit mouseEnter();
}

void TPNGImageState::leaveEvent(QEvent* event)
{
    PngImageControl::leaveEvent(event);
    emit mouseLeave();
}

void TPNGImageState::mousePressEvent(QMouseEvent* event)
{
    PngImageControl::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TPNGImageState::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointer<TPNGImageState> alive(this);
    const QPoint pos = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
    if (alive)
        PngImageControl::mouseReleaseEvent(event); // the click last
}

void TPNGImageState::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt has already delivered the second press; the release that follows is no second click.
    if (event->button() != Qt::LeftButton)
        return;
    QAbstractButton::setDown(false);
    emit doubleClicked();
}
