#include "host/tessalib/TSplashForm.h"

#include "platform/Fonts.h"
#include "platform/TWindowHandle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
const QColor kBand(0x2F, 0x6F, 0xB5);
const QColor kBorder(0x3A, 0x78, 0xC2);
const QColor kBusyTrack(0xE4, 0xEC, 0xF6);
constexpr int kBandHeight = 6;
constexpr int kBusyHeight = 6;
constexpr int kBusySteps = 40;
constexpr int kBusyInterval = 50;
} // namespace

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TSplashForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(360, 96);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    QPalette text = lblStatus->palette();
    text.setColor(QPalette::WindowText, QColor(0x33, 0x33, 0x33));
    lblStatus->setPalette(text);
    // It paints its own white: a new text then repaints the line without the window under it.
    lblStatus->setAutoFillBackground(true);
    // Between the band and the busy bar, of a fixed size: a new text then repaints the line alone
    // and lays nothing out again.
    const int top = kBandHeight + 14;
    lblStatus->setGeometry(24, top, width() - 48, busyBand().top() - 10 - top);
    lblStatus->setFixedSize(lblStatus->size());

    busyTimer = new QTimer(this);
    busyTimer->setInterval(kBusyInterval);
    connect(busyTimer, &QTimer::timeout, this, &TSplashForm::busyTick);
}

QRect TSplashForm::busyBand() const
{
    return QRect(24, height() - 16 - kBusyHeight, width() - 48, kBusyHeight);
}

void TSplashForm::busyTick()
{
    busyPhase = (busyPhase + 1) % kBusySteps;
    update(busyBand());
}

void TSplashForm::showStatus(const QString& text)
{
    if (const QString skinFont = tessalib::SkinFontName(); skinFont != fontName) {
        fontName = skinFont;
        QFont font(fontName, 11);
        font.setFamilies(platform::FontFamilies(fontName));
        lblStatus->setFont(font);
    }
    const bool changed = text != lblStatus->text();
    lblStatus->setText(text);
    busy = true;
    if (!busyTimer->isActive())
        busyTimer->start();
    if (!isVisible()) {
        placeOnScreen();
        show();
        // The host usually works in this thread right after asking for the splash, so the window
        // must reach the screen now; input stays queued (as QSplashScreen does). Its exposure
        // paints it whole.
        QElapsedTimer waited;
        waited.start();
        while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        bringToFront();
        return;
    }
    bringToFront();
    // A new text on a splash already up: painted now, for the same reason; the line alone, as
    // nothing else of the window changed.
    if (changed)
        lblStatus->repaint();
}

void TSplashForm::bringToFront()
{
    // The offscreen platform stacks no windows: a raise there does nothing but print a warning,
    // on every status.
    static const bool stacks = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (stacks)
        raise();
}

void TSplashForm::stopStatus()
{
    busy = false;
    busyTimer->stop();
    lblStatus->clear();
    hide();
}

QString TSplashForm::statusText() const
{
    return lblStatus->text();
}

bool TSplashForm::isBusy() const
{
    return busy;
}

void TSplashForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(0, 0, width(), kBandHeight, kBand);
    p.setPen(kBorder);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!busy)
        return;
    const QRect band = busyBand();
    p.fillRect(band, kBusyTrack);
    // A block a quarter of the band wide runs along it and comes in again from the left.
    const int block = band.width() / 4;
    const int x = band.left() - block + (band.width() + block) * busyPhase / kBusySteps;
    p.fillRect(QRect(x, band.top(), block, band.height()).intersected(band), kBand);
}

void TSplashForm::placeOnScreen()
{
    QRect area;
    if (QWidget* host = platform::WidgetFromHandle(GetMainFrameHandle()); host && host->isVisible())
        area = host->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
}
