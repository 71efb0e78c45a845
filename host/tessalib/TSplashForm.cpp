#include "host/tessalib/TSplashForm.h"

#include "platform/TWindowHandle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {
const QColor kBand(0x2F, 0x6F, 0xB5);
const QColor kBorder(0x3A, 0x78, 0xC2);
constexpr int kBandHeight = 6;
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

    pbBusy = new QProgressBar(this);
    pbBusy->setObjectName(QStringLiteral("pbBusy"));
    pbBusy->setTextVisible(false);
    pbBusy->setFixedHeight(6);
    pbBusy->setRange(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, kBandHeight + 14, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(lblStatus, 1);
    layout->addWidget(pbBusy);
}

void TSplashForm::showStatus(const QString& text)
{
    lblStatus->setFont(QFont(tessalib::SkinFontName(), 11));
    lblStatus->setText(text);
    pbBusy->setRange(0, 0); // busy
    if (!isVisible()) {
        placeOnScreen();
        show();
        // The host usually works in this thread right after asking for the splash, so the window
        // must reach the screen now; input stays queued (as QSplashScreen does).
        QElapsedTimer waited;
        waited.start();
        while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    raise();
    repaint();
}

void TSplashForm::stopStatus()
{
    pbBusy->setRange(0, 1);
    pbBusy->setValue(0);
    lblStatus->clear();
    hide();
}

QString TSplashForm::statusText() const
{
    return lblStatus->text();
}

bool TSplashForm::isBusy() const
{
    return pbBusy->maximum() == 0;
}

void TSplashForm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(0, 0, width(), kBandHeight, kBand);
    p.setPen(kBorder);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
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
