#include "company/welcome/TfrmKprxWelcome.h"
#include "ui_TfrmKprxWelcome.h"

#include "shell/EdgeGuard.h"
#include "shell/TraceLog.h"
#include "ui/dialogs/TModuleWindows.h"

#include "platform/TClock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QPointer>
#include <QTimer>

// Outside any namespace, as Q_INIT_RESOURCE wants: the static module code would otherwise drop the
// picture, since nothing refers to its resource object.
static void initWelcomePicture()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(welcome);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// Only a pointer to the form: the host may keep the view past the form's life.
class TWelcomeView : public TInterfacedObject<IWelcomeView>
{
public:
    explicit TWelcomeView(TfrmKprxWelcome* form)
        : form_(form)
    {
    }
    int ShowWelcome() override { return form_ ? form_->ShowWelcome() : 0; }

private:
    QPointer<TfrmKprxWelcome> form_;
};

} // namespace

TfrmKprxWelcome::TfrmKprxWelcome(QWidget* AOwner)
    : QDialog(AOwner, Qt::FramelessWindowHint | Qt::Dialog)
    , ui(std::make_unique<Ui::TfrmKprxWelcome>())
{
    TModuleWindows::Join(this);
    initWelcomePicture();
    ui->setupUi(this);
    setFixedSize(799, 492);
    QFont font = ui->lblPosition->font();
    font.setPixelSize(13);
    ui->lblPosition->setFont(font);
    timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, &TfrmKprxWelcome::tmShowTimer);
    view = std::make_shared<TWelcomeView>(this);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmKprxWelcome::~TfrmKprxWelcome()
{
    timer->stop();
}

int TfrmKprxWelcome::ShowWelcome()
{
    return GuardEdge("TfrmKprxWelcome.ShowWelcome", [this] { return exec(); });
}

void TfrmKprxWelcome::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmKprxWelcome::FormShow()
{
    ticks = 0;
    // kept: the picture stands still for half a second before the timer starts.
    platform::Clock()->Sleep(500);
    timer->start();
}

void TfrmKprxWelcome::tmShowTimer()
{
    ++ticks;
    if (ticks >= ClosingTick) {
        timer->stop();
        done(2); // a modal form closed by itself answers mrCancel
    }
    ui->imgProcessInner->setFixedWidth(static_cast<int>((ticks + 1) * ui->imgProcessOuter->width() / 1000.0));
    ui->lblPosition->setText(QStringLiteral("已加载 %1 %").arg(ticks / 10));
    QCoreApplication::processEvents();
}
