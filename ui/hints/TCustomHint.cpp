#include "ui/hints/TCustomHint.h"

#include "ui/dialogs/TModuleWindows.h"
#include "ui/draw/VclColor.h"
#include "ui/hints/Tfrm_QVKPRXHint.h"

#include "shell/EdgeGuard.h"
#include "shell/HostAccess.h"
#include "shell/TraceLog.h"

#include "platform/TApplication.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <exception>

namespace {

bool gBalloonHints = false;
QPointer<TCustomHint> gHint;
QPointer<QWidget> gOwner;

// Answers the application's tool tips with the balloon and takes it away again on the events
// that end a tool tip.
class THintFilter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Guarded: the module's stop may free it.
QPointer<THintFilter> gFilter;

TCustomHint* applicationHint()
{
    if (!gHint)
        gHint = new TCustomHint(gOwner);
    return gHint;
}

bool THintFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        if (!watched->isWidgetType())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        // A control that keeps its hint to itself (ShowHint off) decides on its own.
        const QVariant showHint = control->property("ShowHint");
        if (showHint.isValid() && !showHint.toBool())
            return false;
        QString text = control->toolTip();
        // Without a tip of its own Qt hands the event on to the parent, which comes by here too.
        if (text.isEmpty())
            return false;
        if (Qt::mightBeRichText(text))
            text = QTextDocumentFragment::fromHtml(text).toPlainText();
        QToolTip::hideText();
        applicationHint()->ShowHintFor(control, static_cast<QHelpEvent*>(event)->globalPos(), text);
        return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        if (gHint && watched == gHint->hintControl())
            gHint->ReleaseHint();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ApplicationDeactivate:
        if (gHint && gHint->isVisible())
            gHint->ReleaseHint();
        return false;
    default:
        return false;
    }
}

} // namespace

TCustomHint::TCustomHint(QWidget* owner)
    : QWidget(owner,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint
                  | Qt::WindowDoesNotAcceptFocus)
    , m_style(new Tfrm_QVKPRXHint(this))
{
    TModuleWindows::Join(this);
    m_style->hide();
    setObjectName(QStringLiteral("TCustomHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Where the screen cannot be copied the balloon's corners are left see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_QuitOnClose, false);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &TCustomHint::ReleaseHint);
    gBalloonHints = true;
}

TCustomHint::~TCustomHint()
{
    // The filter still sees this window's last events while QWidget tears it down.
    if (gHint == this)
        gHint = nullptr;
    gBalloonHints = false;
}

void TCustomHint::SetBalloonHints(bool Enable, platform::TApplication* App)
{
    QToolTip::hideText();
    // Either way the current hint window goes; switching on makes a new one.
    delete gHint.data();
    if (Enable) {
        gOwner = App ? App->OwnerWidget() : nullptr;
        if (!gFilter && qApp) {
            gFilter = new THintFilter;
            // On the host's application: it must go when the module stops.
            TModuleWindows::Join(gFilter);
            qApp->installEventFilter(gFilter);
        }
        applicationHint();
    } else if (gFilter) {
        // Hints come back as Qt shows them, instead of staying off for the whole host.
        qApp->removeEventFilter(gFilter);
        delete gFilter.data();
    }
    gBalloonHints = Enable;
}

bool TCustomHint::BalloonHintsOn()
{
    return gBalloonHints;
}

TCustomHint* TCustomHint::ApplicationHint()
{
    return gFilter ? gHint.data() : nullptr;
}

int TCustomHint::hidePause() const
{
    return m_style->hintHidePause();
}

bool TCustomHint::NewStyle() const
{
    return GuardEdge("TCustomHint.ActivateHint", [] {
        auto environment = GetAppEnvironment();
        return environment && environment->IsNewStyle();
    });
}

void TCustomHint::ShowHintFor(QWidget* control, const QPoint& cursorPos, const QString& text)
{
    if (isVisible() && control == m_control && text == m_text)
        return;
    ActivateHint(QRect(cursorPos + QPoint(0, CursorMargin), QSize(1, 1)), text);
    m_control = control;
}

void TCustomHint::ReleaseHint()
{
    m_hideTimer.stop();
    m_control = nullptr;
    hide();
}

void TCustomHint::ActivateHint(const QRect& Rect, const QString& Text)
{
    if (!gBalloonHints) {
        QToolTip::showText(Rect.topLeft(), Text);
        return;
    }
    // The old balloon must not end up in the copy of the screen.
    if (isVisible())
        hide();
    m_text = Text;
    const bool newStyle = NewStyle();

    // Measured on an image, as it is drawn on one.
    static const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    m_layout.setFont(m_style->hintFont());
    m_layout.setText(Text);
    m_layout.setNewStyle(newStyle);
    m_layout.Measure(&probe);
    const QSize size(m_layout.width() + 30, m_layout.height() + 39);
    m_painter.setBounds(QRect(QPoint(0, 0), size));

    QRect bounds(Rect.topLeft(), size);
    bounds.moveLeft(Rect.left() - size.width() / 2);
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect desktop = primary ? primary->virtualGeometry() : QRect();
    if (bounds.top() > desktop.top()) {
        m_direction = TDrawFrame::pdTop;
        m_textTop = 24;
    }
    if (bounds.top() + bounds.height() > desktop.top() + desktop.height()) {
        bounds.translate(0, -(bounds.height() + 15));
        m_direction = TDrawFrame::pdBottom;
        m_textTop = 15;
    }
    setGeometry(bounds);

    m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    if (QScreen* screen = QGuiApplication::screenAt(bounds.center()) ? QGuiApplication::screenAt(bounds.center())
                                                                     : QGuiApplication::primaryScreen()) {
        const QRect area = bounds.translated(-screen->geometry().topLeft());
        const QPixmap behind = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        if (!behind.isNull())
            painter.drawPixmap(0, 0, behind);
    }

    QColor border = vcl::toQColor(ClassicBorderColor);
    QColor fill = Qt::white;
    if (newStyle) {
        border = m_style->newStyleBorderColor();
        fill = m_style->newStyleBackColor();
    }
    border.setAlpha(255);
    fill.setAlpha(255);
    m_painter.setDirection(m_direction);
    m_painter.setBorderColor(border);
    m_painter.setFillColor(fill);
    m_painter.Draw(painter);
    m_layout.setBackgroundColor(fill);
    m_layout.HintTextOut(painter, 15, m_textTop);
    painter.end();

    show();
    raise();
    update();
    m_hideTimer.start(hidePause());
}

void TCustomHint::paintEvent(QPaintEvent* event)
{
    if (!gBalloonHints) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_image);
}

void TCustomHint::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
    ReleaseHint();
}
