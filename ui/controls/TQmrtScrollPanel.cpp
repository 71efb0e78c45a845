#include "ui/controls/TQmrtScrollPanel.h"

#include "ui/controls/TQmrtScrollBar.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>

namespace {

qmrt::TAlign alignOf(const QWidget* child)
{
    const QVariant value = child->property("Align");
    return value.isValid() ? static_cast<qmrt::TAlign>(value.toInt()) : qmrt::alNone;
}

// Smooth scrolling moves a line in 4 steps and a page in 12, 10 milliseconds apart.
constexpr int smoothDelayMs = 10;
constexpr int smoothLineSteps = 4;
constexpr int smoothPageSteps = 12;

} // namespace

TQmrtScrollPanel::TQmrtScrollPanel(QWidget* parent)
    : TQmrtPanel(parent)
{
    m_horz = new TQmrtScrollBar(this, Qt::Horizontal);
    m_vert = new TQmrtScrollBar(this, Qt::Vertical);
    m_corner = new QWidget(this);
    m_corner->setObjectName(QStringLiteral("ScrollCorner"));
    m_corner->setAutoFillBackground(true);
    m_corner->hide();
    for (TQmrtScrollBar* bar : {m_horz, m_vert}) {
        QScrollBar* control = bar->control();
        connect(control, &QAbstractSlider::actionTriggered, this, [this](int action) { m_lastAction = action; });
        connect(control, &QAbstractSlider::valueChanged, this, [this, bar](int value) { BarValueChanged(bar, value); });
    }
    RefreshScrollBars();
}

TQmrtScrollPanel::~TQmrtScrollPanel()
{
    // The bars' widgets go with the panel's children; nothing may lay them out meanwhile.
    m_refreshing = true;
    for (QObject* watched : std::as_const(m_watched))
        watched->removeEventFilter(this);
}

void TQmrtScrollPanel::setHorzScrollBar(const TQmrtScrollBar& value)
{
    m_horz->Assign(value);
}

void TQmrtScrollPanel::setVertScrollBar(const TQmrtScrollBar& value)
{
    m_vert->Assign(value);
}

void TQmrtScrollPanel::setAutoScroll(bool value)
{
    if (m_autoScroll == value)
        return;
    m_autoScroll = value;
    if (value) {
        RefreshScrollBars();
    } else {
        m_horz->setRange(0);
        m_vert->setRange(0);
    }
    emit scrollingChanged();
}

QRect TQmrtScrollPanel::virtualClientRect() const
{
    return QRect(-m_horz->position(), -m_vert->position(), std::max(m_horz->range(), m_viewport.width()),
                 std::max(m_viewport.height(), m_vert->range()));
}

bool TQmrtScrollPanel::isContent(const QObject* child) const
{
    if (!child->isWidgetType() || static_cast<const QWidget*>(child)->isWindow())
        return false;
    return child != m_corner && (!m_horz || child != m_horz->control()) && (!m_vert || child != m_vert->control());
}

QList<QWidget*> TQmrtScrollPanel::contentChildren() const
{
    QList<QWidget*> result;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (isContent(child))
            result.append(child);
    return result;
}

void TQmrtScrollPanel::ComputeAutoRange(TQmrtScrollBar* bar)
{
    const bool horizontal = bar->kind() == Qt::Horizontal;
    int extent = 0;
    int alignedMargin = 0;
    for (const QWidget* child : contentChildren()) {
        if (!child->isVisibleTo(this))
            continue;
        const qmrt::TAlign align = alignOf(child);
        if (horizontal) {
            if (align == qmrt::alNone || align == qmrt::alLeft)
                extent = std::max(extent, bar->position() + child->x() + child->width());
            else if (align == qmrt::alRight)
                alignedMargin += child->width();
        } else {
            if (align == qmrt::alNone || align == qmrt::alTop)
                extent = std::max(extent, bar->position() + child->y() + child->height());
            else if (align == qmrt::alBottom)
                alignedMargin += child->height();
        }
    }
    bar->SetRangeAuto(std::max(0, extent + alignedMargin + bar->margin()));
}

void TQmrtScrollPanel::RefreshScrollBars()
{
    if (m_refreshing)
        return;
    for (TQmrtScrollBar* bar : {m_horz, m_vert}) {
        bar->m_autoScroll = m_autoScroll;
        if (m_autoScroll)
            ComputeAutoRange(bar);
    }
    LayoutBars();
}

void TQmrtScrollPanel::LayoutBars()
{
    if (m_refreshing || !m_horz || !m_vert)
        return;
    m_refreshing = true;
    const int w = width(), h = height();
    const int vSize = m_vert->effectiveSize(), hSize = m_horz->effectiveSize();
    // A bar shows when the content is larger than the panel; one bar can make the other needed.
    bool showV = m_vert->visible() && m_vert->range() > h;
    bool showH = m_horz->visible() && m_horz->range() > w;
    if (showV && !showH)
        showH = m_horz->visible() && m_horz->range() > w - vSize;
    if (showH && !showV)
        showV = m_vert->visible() && m_vert->range() > h - hSize;
    const int clientW = std::max(0, w - (showV ? vSize : 0));
    const int clientH = std::max(0, h - (showH ? hSize : 0));
    m_viewport = QRect(0, 0, clientW, clientH);

    m_vert->control()->setGeometry(clientW, 0, vSize, clientH);
    m_vert->control()->setVisible(showV);
    m_horz->control()->setGeometry(0, clientH, clientW, hSize);
    m_horz->control()->setVisible(showH);
    m_corner->setGeometry(clientW, clientH, vSize, hSize);
    QPalette cornerPalette = m_corner->palette();
    cornerPalette.setColor(QPalette::Window, m_vert->color());
    m_corner->setPalette(cornerPalette);
    m_corner->setVisible(showV && showH);
    // The bars cover whatever content lies beneath them.
    m_vert->control()->raise();
    m_horz->control()->raise();
    m_corner->raise();

    m_horz->RefreshBar(clientW);
    m_vert->RefreshBar(clientH);
    m_refreshing = false;
}

void TQmrtScrollPanel::ShiftChildren(Qt::Orientation kind, int delta)
{
    if (delta == 0)
        return;
    const bool wasShifting = m_shifting;
    m_shifting = true;
    for (QWidget* child : contentChildren())
        child->move(kind == Qt::Horizontal ? child->pos() + QPoint(delta, 0) : child->pos() + QPoint(0, delta));
    m_shifting = wasShifting;
}

void TQmrtScrollPanel::BarValueChanged(TQmrtScrollBar* bar, int value)
{
    const int action = m_lastAction;
    m_lastAction = QAbstractSlider::SliderNoAction;
    const bool line = action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderSingleStepSub;
    const bool page = action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub;
    if (!bar->smooth() || (!line && !page)) {
        bar->setPosition(value);
        return;
    }
    const bool add = action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd;
    const int distance = (line ? bar->increment() : bar->pageStep()) * (add ? 1 : -1);
    const int steps = line ? smoothLineSteps : smoothPageSteps;
    // kept: smooth scrolling blocks the GUI thread for its steps, repainting after each.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < steps; ++i) {
        const qint64 waited = timer.elapsed();
        if (waited < smoothDelayMs)
            QThread::msleep(static_cast<unsigned long>(smoothDelayMs - waited));
        timer.restart();
        bar->setPosition(bar->position() + distance / steps);
        repaint();
    }
    if (distance % steps != 0)
        bar->setPosition(bar->position() + distance % steps);
}

void TQmrtScrollPanel::BringControlIntoView(QWidget* control)
{
    if (!control || control->parentWidget() != this)
        return;
    QRect r = control->geometry();
    r.adjust(-m_horz->margin(), -m_vert->margin(), m_horz->margin(), m_vert->margin());
    auto scroll = [](TQmrtScrollBar* bar, int start, int length, int client) {
        const int end = start + length;
        if (start < 0)
            bar->setPosition(bar->position() + start);
        else if (end > client)
            bar->setPosition(bar->position() + (length > client ? start : end - client));
    };
    scroll(m_horz, r.left(), r.width(), m_viewport.width());
    scroll(m_vert, r.top(), r.height(), m_viewport.height());
}

void TQmrtScrollPanel::ResizeStateHook(Qt::WindowStates) { }

void TQmrtScrollPanel::resizeEvent(QResizeEvent* event)
{
    TQmrtPanel::resizeEvent(event);
    ResizeStateHook(window()->windowState());
    if (m_horz->visible() || m_vert->visible()) {
        RefreshScrollBars();
        return;
    }
    for (TQmrtScrollBar* bar : {m_horz, m_vert})
        if (bar->autoScroll())
            ComputeAutoRange(bar);
    LayoutBars();
}

void TQmrtScrollPanel::showEvent(QShowEvent* event)
{
    TQmrtPanel::showEvent(event);
    RefreshScrollBars();
}

void TQmrtScrollPanel::Watch(QObject* child)
{
    if (m_watched.contains(child))
        return;
    m_watched.insert(child);
    child->installEventFilter(this);
}

void TQmrtScrollPanel::childEvent(QChildEvent* event)
{
    TQmrtPanel::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) {
        Watch(event->child());
    } else if (event->removed()) {
        m_watched.remove(event->child());
        if (!m_refreshing && !m_shifting) {
            for (TQmrtScrollBar* bar : {m_horz, m_vert})
                if (bar && bar->autoScroll())
                    ComputeAutoRange(bar);
            LayoutBars();
        }
    }
}

bool TQmrtScrollPanel::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // A content child that moves, grows or shows changes the ranges; the panel's own shifts do not.
        if (!m_shifting && !m_refreshing && isContent(watched)) {
            for (TQmrtScrollBar* bar : {m_horz, m_vert})
                if (bar->autoScroll())
                    ComputeAutoRange(bar);
            LayoutBars();
        }
        break;
    default:
        break;
    }
    return TQmrtPanel::eventFilter(watched, event);
}

void TQmrtScrollPanel::wheelEvent(QWheelEvent* event)
{
    const bool horizontalTurn = std::abs(event->angleDelta().x()) > std::abs(event->angleDelta().y());
    QScrollBar* target = nullptr;
    if (m_vert->control()->isVisibleTo(this) && !horizontalTurn)
        target = m_vert->control();
    else if (m_horz->control()->isVisibleTo(this))
        target = m_horz->control();
    if (!target) {
        event->ignore();
        return;
    }
    QCoreApplication::sendEvent(target, event);
}
