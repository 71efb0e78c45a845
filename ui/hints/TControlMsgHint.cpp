#include "ui/hints/TControlMsgHint.h"

#include "platform/Gbk.h"
#include "platform/Messages.h"
#include "platform/TWindowHandle.h"
#include "ui/dialogs/TModuleWindows.h"
#include "ui/draw/VclColor.h"
#include "ui/hints/TPostionCheckThread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace {

QRect windowRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

int primaryScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

} // namespace

TControlMsgHint::TControlMsgHint(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_fontColor(vcl::toQColor(4281852))
    , m_bkColor(vcl::toQColor(15724798))
{
    TModuleWindows::Join(this);
    setObjectName(QStringLiteral("ControlMsgHint"));
    setWindowTitle(QStringLiteral("ControlMsgHint"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    m_handle = std::make_unique<platform::TWindowHandle>(
        QStringLiteral("TControlMsgHint"), this,
        [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); },
        QStringLiteral("ControlMsgHint"));
}

TControlMsgHint::~TControlMsgHint()
{
    // The handle goes first so that a send already on its way finds nothing to run.
    m_handle.reset();
    stopWatcher();
    unwatchControl();
}

HWND TControlMsgHint::handle() const
{
    return m_handle ? m_handle->handle() : 0;
}

QFont TControlMsgHint::balloonFont() const
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(int(qMax(1u, m_foneSize)));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QString TControlMsgHint::TakeLine(QString& text, const QFontMetricsF& metrics, qreal availableWidth)
{
    QString line;
    while (!text.isEmpty()) {
        // A surrogate pair is one character, as a double-byte character is one in the ANSI text.
        const int length = (text.size() > 1 && text.at(0).isHighSurrogate()) ? 2 : 1;
        const QString candidate = line + text.left(length);
        const qreal width = metrics.horizontalAdvance(candidate);
        if (availableWidth < width)
            break;
        line = candidate;
        text.remove(0, length);
        if (width == availableWidth)
            break;
    }
    return line;
}

void TControlMsgHint::MeasureText()
{
    const QFontMetricsF metrics(balloonFont());
    const qreal available = m_width - 2 * m_hInset;
    m_lineHeight = int(std::ceil(metrics.height()));
    QString rest = m_text;
    int lines = 0;
    while (!rest.isEmpty()) {
        if (TakeLine(rest, metrics, available).isEmpty())
            break;
        ++lines;
    }
    m_lineCount = lines;
    const int block = lines * m_lineHeight + 2 * m_vInset + (lines - 1) * m_lineGap;
    m_height = PointerHeight + block;
}

void TControlMsgHint::PaintBalloon()
{
    MeasureText();
    const int block = textBlockHeight();
    const int imageHeight = block + PointerHeight;

    if (m_forceAbove)
        m_placement = plAbove;
    else if (primaryScreenHeight() < m_controlRect.y() + m_controlRect.height() + block + PointerHeight + m_verticalGap)
        m_placement = plAbove;
    else
        m_placement = plBelow;

    m_image = QImage(m_width, qMax(1, imageHeight), QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_bkColor);

    const qreal left = PointerLeft;
    const qreal right = PointerLeft + PointerWidth;
    const qreal tip = PointerLeft + PointerWidth / 2.0;
    int yBase = 0;
    QPainterPath body;
    if (m_placement == plAbove) {
        body.addRoundedRect(QRectF(0, 0, m_width, block), CornerRadius, CornerRadius);
        painter.drawPath(body);
        const QPointF pointer[3] = {{left, qreal(block)}, {tip, qreal(block + PointerHeight)}, {right, qreal(block)}};
        painter.drawPolygon(pointer, 3);
    } else {
        const QPointF pointer[3] = {{tip, 0}, {left, qreal(PointerHeight)}, {right, qreal(PointerHeight)}};
        painter.drawPolygon(pointer, 3);
        body.addRoundedRect(QRectF(0, PointerHeight, m_width, block), CornerRadius, CornerRadius);
        painter.drawPath(body);
        yBase = PointerHeight;
    }

    const QFont font = balloonFont();
    const QFontMetricsF metrics(font);
    const qreal available = m_width - 2 * m_hInset;
    painter.setFont(font);
    painter.setPen(m_fontColor);
    QString rest = m_text;
    for (int i = 0; i < m_lineCount; ++i) {
        const QString line = TakeLine(rest, metrics, available);
        if (line.isEmpty())
            break;
        // Kept: the last of two or more lines sits one line gap higher, right under the one before.
        const bool lastOfSeveral = m_lineCount >= 2 && i == m_lineCount - 1;
        const int y = lastOfSeveral ? yBase + m_vInset + i * m_lineHeight + (i - 1) * m_lineGap
                                    : yBase + m_vInset + i * (m_lineHeight + m_lineGap);
        const QRectF rect(m_hInset, y, available, m_lineHeight + m_lineGap);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, line);
    }
    painter.end();

    // Push: size and the unshifted position; WM_BUBBLESHOW moves it into place and shows it.
    const int y = m_placement == plAbove ? m_controlRect.y() - block - PointerHeight - m_verticalGap
                                         : m_controlRect.y() + m_controlRect.height() + m_verticalGap;
    setFixedSize(m_image.size());
    move(m_controlRect.x(), y);
    update();

    if (m_forceAbove && m_watcher && !m_watcher->isRunning() && !m_watcher->Terminated()) {
        updateWatcherState();
        m_watcher->start();
    }
}

void TControlMsgHint::ShowAt(const QRect& controlRect, const QString& text, quint16 offsets, bool forceAbove)
{
    // Kept: the text is held as ANSI text, so what GBK cannot hold shows as "?".
    m_text = gbk::toUnicode(gbk::fromUnicode(text));
    m_controlRect = controlRect;
    m_width = qMax(controlRect.width(), m_width);
    m_verticalGap = (offsets >> 8) & 0xFF;
    m_horizontalShift = offsets & 0xFF;
    m_forceAbove = forceAbove;
    PaintBalloon();
    platform::PostMessage(handle(), platform::WM_BUBBLESHOW);
}

void TControlMsgHint::ShowForControl(const QString& text, HWND control, quint16 offsets, bool forceAbove)
{
    QWidget* widget = platform::WidgetFromHandle(control);
    if (!widget) {
        qWarning().noquote() << "[TControlMsgHint.ShowForControl] no control window" << control;
        return;
    }
    // A second call replaces the watcher rather than leaving the first one running.
    stopWatcher();
    m_watcher = std::make_unique<TPostionCheckThread>(handle(), control);
    watchControl(widget);
    ShowAt(windowRect(widget), text, offsets, forceAbove);
}

QPoint TControlMsgHint::placedAt(const QRect& controlRect) const
{
    const int x = controlRect.x() - m_horizontalShift;
    const int y = m_placement == plBelow ? controlRect.y() + controlRect.height() + m_verticalGap
                                         : controlRect.y() - m_height - m_verticalGap;
    return QPoint(x, y);
}

LRESULT TControlMsgHint::WndProc(UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case platform::WM_BUBBLESHOW:
        move(placedAt(m_controlRect));
        show();
        raise();
        return 0;
    case platform::WM_BUBBLEMOVE: {
        if (!platform::IsWindow(HWND(wParam)))
            return 0;
        QWidget* control = platform::WidgetFromHandle(HWND(wParam));
        if (!control)
            return 0;
        const QRect rect = windowRect(control);
        if (rect == m_controlRect)
            return 0;
        move(placedAt(rect));
        show();
        raise();
        m_controlRect = rect;
        return 0;
    }
    default:
        return 0;
    }
}

void TControlMsgHint::FormDeactivate()
{
    hide();
}

bool TControlMsgHint::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate)
        FormDeactivate();
    return QWidget::event(event);
}

void TControlMsgHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_image);
}

// The watcher thread reads this snapshot; the GUI thread refreshes it whenever the control or one
// of its ancestors moves, resizes, shows, hides or changes its enabled state.
void TControlMsgHint::watchControl(QWidget* control)
{
    unwatchControl();
    m_watched = control;
    for (QWidget* w = control; w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_filtered.append(w);
        if (w->isWindow())
            break;
    }
}

void TControlMsgHint::unwatchControl()
{
    for (const auto& w : std::as_const(m_filtered)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_filtered.clear();
    m_watched = nullptr;
}

void TControlMsgHint::updateWatcherState()
{
    if (!m_watcher)
        return;
    TPostionCheckThread::TControlState state;
    if (m_watched) {
        state.exists = true;
        state.enabled = m_watched->isEnabled();
        state.rect = windowRect(m_watched);
    }
    m_watcher->UpdateControlState(state);
}

bool TControlMsgHint::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        updateWatcherState();
        break;
    case QEvent::ParentChange:
        if (watched == m_watched && m_watched) {
            watchControl(m_watched);
            updateWatcherState();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TControlMsgHint::stopWatcher()
{
    if (!m_watcher)
        return;
    m_watcher->Terminate();
    // The thread may be blocked in a send to this bubble; dropping the queued call releases it.
    while (!m_watcher->wait(QDeadlineTimer(20)))
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    m_watcher.reset();
}
