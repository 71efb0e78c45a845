#include "ui/dialogs/Tfrm_CustomDlgNew.h"
#include "ui_Tfrm_CustomDlgNew.h"

#include "ui/controls/TPNGImageButtonEx.h"
#include "ui/controls/TQmrtPanel.h"
#include "ui/dialogs/TFormShadow.h"
#include "ui/dialogs/TModuleWindows.h"
#include "ui/draw/VclColor.h"

#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/MainFrameMessages.h"
#include "shell/TraceLog.h"

#include "platform/Messages.h"
#include "platform/TWindowHandle.h"
#include "shell/intf/TessalibIntf.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <algorithm>

// Outside any namespace, as Q_INIT_RESOURCE wants; the static module code would otherwise drop the
// resource object that nothing refers to.
static void initDialogImages()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(dialog_images);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

// The file of that name, else the application folder followed by the name. False when there is no
// name or no such file; throws when the file is there but is no image.
bool loadSkinImage(const QString& name, QPixmap* picture)
{
    if (name.isEmpty())
        return false;
    const QString path = QFileInfo(name).isFile() ? name : GetAppPath() + name;
    if (!QFileInfo(path).isFile())
        return false;
    QPixmap loaded;
    if (!loaded.load(path))
        throw Exception(QStringLiteral("图片文件无法读取：") + path);
    *picture = loaded;
    return true;
}

// Runs work in the GUI thread through the host main window and waits. False when it could not run
// there; an exception of work is raised again in the caller.
bool tryRunInGuiThread(const std::function<void()>& work)
{
    std::exception_ptr failure;
    bool ran = false;
    const bool sent = RunInMainThread([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        ran = true;
    });
    if (failure)
        std::rethrow_exception(failure);
    return sent && ran;
}

} // namespace

struct Tfrm_CustomDlgNew::TModalRun
{
    QEventLoop loop;
    bool destroyed = false; // the dialog went away inside the run
    bool freeAfter = false; // the close handler asked to free the dialog
    int result = vcl::mrNone;
};

Tfrm_CustomDlgNew::Tfrm_CustomDlgNew(QWidget* AOwner)
    : Tfrm_CustomDlgNew(AOwner, false)
{
}

Tfrm_CustomDlgNew::Tfrm_CustomDlgNew(QWidget* AOwner, bool guardSkin)
    : QDialog(AOwner, Qt::Dialog | Qt::FramelessWindowHint)
    , ui(std::make_unique<Ui::Tfrm_CustomDlgNew>())
{
    TModuleWindows::Join(this);
    initDialogImages();
    ui->setupUi(this);
    // A module dialog closing never ends the host.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The title's label lets the mouse through, so that label and bar drag and maximise as one.
    ui->lblSysTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The title is 15 pixels high; a .ui font only takes points.
    QFont titleFont = ui->lblSysTitle->font();
    titleFont.setPixelSize(15);
    ui->lblSysTitle->setFont(titleFont);

    connect(ui->pnl_Titile, &TQmrtPanel::mouseDown, this, &Tfrm_CustomDlgNew::pnl_TitileMouseDown);
    connect(ui->pnl_Titile, &TQmrtPanel::dblClick, this, &Tfrm_CustomDlgNew::sbtn_MaxClick);
    connect(ui->btn_SysTitile, &PngImageControl::mouseDown, this, &Tfrm_CustomDlgNew::pnl_TitileMouseDown);
    connect(ui->btn_SysTitile, &PngImageControl::doubleClicked, this, &Tfrm_CustomDlgNew::sbtn_MaxClick);
    connect(ui->sbtn_restore, &QAbstractButton::clicked, this, &Tfrm_CustomDlgNew::sbtn_MaxClick);
    connect(ui->sbtn_Max, &QAbstractButton::clicked, this, &Tfrm_CustomDlgNew::sbtn_MaxClick);
    connect(ui->sbtn_Close, &QAbstractButton::clicked, this, &Tfrm_CustomDlgNew::sbtn_CloseClick);
    // The right-hand panel and the label pass their mouse on to the bar; the logo is a button.
    ui->pnl_Titile->installEventFilter(this);
    ui->btn_SysTitile->installEventFilter(this);

    FormCreate(guardSkin);
}

Tfrm_CustomDlgNew::~Tfrm_CustomDlgNew()
{
    // No message reaches a dialog that is being torn down.
    m_handle.reset();
    if (m_modalRun) {
        m_modalRun->destroyed = true;
        m_modalRun->result = m_modalResult != vcl::mrNone ? m_modalResult : vcl::mrCancel;
        m_modalRun->loop.quit();
        m_modalRun = nullptr;
    }
    FormDestroy();
}

TFormShadow* Tfrm_CustomDlgNew::shadow() const
{
    return m_shadow.data();
}

TQmrtPanel* Tfrm_CustomDlgNew::pnlBody() const
{
    return ui->pnlBody;
}
TQmrtPanel* Tfrm_CustomDlgNew::pnl_Titile() const
{
    return ui->pnl_Titile;
}
TPNGImageButtonEx* Tfrm_CustomDlgNew::btn_SysTitile() const
{
    return ui->btn_SysTitile;
}
QLabel* Tfrm_CustomDlgNew::lblSysTitle() const
{
    return ui->lblSysTitle;
}
TQmrtPanel* Tfrm_CustomDlgNew::qmrtPnlTopRight() const
{
    return ui->qmrtPnlTopRight;
}
TPNGImageButtonEx* Tfrm_CustomDlgNew::sbtn_restore() const
{
    return ui->sbtn_restore;
}
TPNGImageButtonEx* Tfrm_CustomDlgNew::sbtn_Max() const
{
    return ui->sbtn_Max;
}
TPNGImageButtonEx* Tfrm_CustomDlgNew::sbtn_Close() const
{
    return ui->sbtn_Close;
}
TQmrtPanel* Tfrm_CustomDlgNew::pnl_client() const
{
    return ui->pnl_client;
}
TQmrtPanel* Tfrm_CustomDlgNew::pnl_bottom() const
{
    return ui->pnl_bottom;
}

void Tfrm_CustomDlgNew::FormCreate(bool guardSkin)
{
    // The dialog owns its shadow; the shadow only follows it.
    m_shadow = new TFormShadow();
    m_shadow->AttachOwner(this);
    // Qualified: a virtual call from the constructor reaches this class only.
    if (!guardSkin) {
        Tfrm_CustomDlgNew::ApplySkin();
        return;
    }
    try {
        Tfrm_CustomDlgNew::ApplySkin();
    } catch (...) {
    }
}

void Tfrm_CustomDlgNew::FormDestroy()
{
    delete m_shadow.data();
}

bool Tfrm_CustomDlgNew::InMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void Tfrm_CustomDlgNew::RunInGuiThread(const char* where, const std::function<void()>& work)
{
    if (InMainThread()) {
        work();
        return;
    }
    if (!tryRunInGuiThread(work))
        throw Exception(QStringLiteral("[%1]没有主程序主窗口，无法在界面线程中运行").arg(QLatin1String(where)));
}

bool Tfrm_CustomDlgNew::Destroy(Tfrm_CustomDlgNew* dialog)
{
    if (!dialog)
        return true;
    try {
        RunInGuiThread("Tfrm_CustomDlgNew.Destroy", [dialog] { delete dialog; });
        return true;
    } catch (...) {
        LogCaught("Tfrm_CustomDlgNew.Destroy", std::current_exception());
        return false;
    }
}

HWND Tfrm_CustomDlgNew::Handle()
{
    if (!m_handle) {
        m_handle = std::make_unique<platform::TWindowHandle>(
            QString::fromLatin1(metaObject()->className()), this,
            [this](UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); }, windowTitle());
    }
    return m_handle->handle();
}

LRESULT Tfrm_CustomDlgNew::WndProc(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    Q_UNUSED(WParam)
    Q_UNUSED(LParam)
    if (Msg != platform::WM_APPLYSKIN)
        return 0;
    try {
        ApplySkin();
    } catch (...) {
        LogCaught("Tfrm_CustomDlgNew.WndProc", std::current_exception());
    }
    return 0;
}

void Tfrm_CustomDlgNew::ApplySkin()
{
    // Qt fonts carry no character set; the skin's is not used.
    QFont formFont = font();
    formFont.setPointSize(std::max(1, giSysFontSize()));
    setFont(formFont);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, vcl::toQColor(gclSysFontColor()));
    pal.setColor(QPalette::Window, vcl::toQColor(gclModuleBackColor()));
    setPalette(pal);

    qmrt::TQmrtPicOptions options = ui->pnl_Titile->backgroundOptions();
    options.setFlag(qmrt::poStretch, gclFormTitleBarBackImgStretch());
    ui->pnl_Titile->setBackgroundOptions(options);

    // kept: a picture that cannot be read leaves the default, and skips the logo after it.
    try {
        QPixmap picture;
        if (loadSkinImage(gclFormTitleBarBackImg(), &picture))
            ui->pnl_Titile->setBackgroundPicture(picture);
        if (loadSkinImage(gclFormTitleBarLogImg(), &picture))
            ui->btn_SysTitile->setPngImg(picture);
    } catch (...) {
    }

    QPalette titlePal = ui->lblSysTitle->palette();
    const QColor titleColor = vcl::toQColor(gclFormTitleFontColor());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        titlePal.setColor(group, QPalette::WindowText, titleColor);
    ui->lblSysTitle->setPalette(titlePal);

    ui->pnl_bottom->setColor(vcl::toQColor(gclFormBottomBarColor()));

    SetSkinSchemeCtrls(this);
}

void Tfrm_CustomDlgNew::setModalResult(int value)
{
    if (value != m_modalResult) {
        m_modalResult = value;
        emit modalResultChanged(value);
    }
    if (value != vcl::mrNone && m_modalRun)
        m_modalRun->loop.quit();
}

int Tfrm_CustomDlgNew::ShowModalOnce(Tfrm_CustomDlgNew* dialog)
{
    const QPointer<Tfrm_CustomDlgNew> form(dialog);
    const int result = form->ShowModal();
    if (form)
        QCoreApplication::sendPostedEvents(form, QEvent::DeferredDelete);
    return result;
}

int Tfrm_CustomDlgNew::ShowModal()
{
    if (InMainThread())
        return InnerShowModal();
    int result = -1;
    // Runs ShowModal again, now in the GUI thread.
    if (!tryRunInGuiThread([&] { result = ShowModal(); })) {
        LogError(QStringLiteral("[Tfrm_CustomDlgNew.ShowModal]没有主程序主窗口，窗体未显示"));
        return -1;
    }
    return result;
}

int Tfrm_CustomDlgNew::InnerShowModal()
{
    if (m_modalRun)
        throw Exception(QStringLiteral("[Tfrm_CustomDlgNew.ShowModal]窗体已在模态显示中"));
    TModalRun run;
    const Qt::WindowModality modalityBefore = windowModality();
    // Modality changes only on a hidden window.
    if (isVisible())
        hide();
    setWindowModality(Qt::ApplicationModal);
    setModalResult(vcl::mrNone);
    m_modalRun = &run;

    struct TRunGuard
    {
        Tfrm_CustomDlgNew* dialog;
        TModalRun& run;
        Qt::WindowModality modality;
        ~TRunGuard()
        {
            if (run.destroyed)
                return;
            dialog->m_modalRun = nullptr;
            dialog->hide();
            dialog->setWindowModality(modality);
        }
    } guard{this, run, modalityBefore};

    show();
    raise();
    activateWindow();
    for (;;) {
        if (run.destroyed)
            return run.result;
        if (m_modalResult == vcl::mrNone)
            run.loop.exec(QEventLoop::DialogExec);
        if (run.destroyed)
            return run.result;
        if (m_modalResult == vcl::mrNone) {
            // Nobody set a result: the application is quitting and ends every loop.
            setModalResult(vcl::mrCancel);
            break;
        }
        CloseModal(run);
        if (run.destroyed)
            return run.result;
        if (m_modalResult != vcl::mrNone)
            break;
    }
    const int result = m_modalResult;
    const bool freeAfter = run.freeAfter;
    if (freeAfter) {
        // Freed once the caller is back in the event loop, so it may still read the dialog.
        deleteLater();
    }
    return result;
}

void Tfrm_CustomDlgNew::CloseModal(TModalRun& run)
{
    vcl::TCloseAction action = vcl::caHide;
    try {
        FormClose(action);
    } catch (...) {
        // A close handler that fails must not hold the run open for ever.
        LogCaught("Tfrm_CustomDlgNew.CloseModal", std::current_exception());
        action = vcl::caHide;
    }
    if (run.destroyed)
        return;
    if (action == vcl::caNone)
        setModalResult(vcl::mrNone);
    else if (action == vcl::caFree)
        run.freeAfter = true;
}

void Tfrm_CustomDlgNew::closeEvent(QCloseEvent* event)
{
    if (m_modalRun) {
        // The run ends through its result and asks the close handler itself.
        event->ignore();
        if (m_modalResult == vcl::mrNone)
            setModalResult(vcl::mrCancel);
        return;
    }
    vcl::TCloseAction action = vcl::caHide;
    try {
        FormClose(action);
    } catch (...) {
        LogCaught("Tfrm_CustomDlgNew.FormClose", std::current_exception());
        action = vcl::caHide;
    }
    switch (action) {
    case vcl::caNone:
        event->ignore();
        break;
    case vcl::caHide:
        event->accept();
        break;
    case vcl::caMinimize:
        event->ignore();
        showMinimized();
        break;
    case vcl::caFree:
        event->accept();
        deleteLater();
        break;
    }
}

void Tfrm_CustomDlgNew::done(int r)
{
    if (!m_modalRun) {
        QDialog::done(r);
        return;
    }
    setModalResult(r == QDialog::Accepted ? vcl::mrOk : r == QDialog::Rejected ? vcl::mrCancel : r);
}

void Tfrm_CustomDlgNew::FormShow()
{
    if (m_shadow)
        m_shadow->setActive(true);
}

void Tfrm_CustomDlgNew::FormClose(vcl::TCloseAction& Action)
{
    Q_UNUSED(Action)
}

void Tfrm_CustomDlgNew::FormKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Shift)
    if (Key == Qt::Key_F1)
        SendMainFrameMessage(platform::WM_HOSTHELP);
}

void Tfrm_CustomDlgNew::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    try {
        Handle();
        PlaceAtFirstShow();
        FormShow();
    } catch (...) {
        LogCaught("Tfrm_CustomDlgNew.FormShow", std::current_exception());
    }
}

void Tfrm_CustomDlgNew::keyPressEvent(QKeyEvent* event)
{
    // One help request per key press, not one per repeat.
    if (event->key() == Qt::Key_F1 && event->isAutoRepeat()) {
        event->accept();
        return;
    }
    try {
        FormKeyDown(event->key(), event->modifiers());
    } catch (...) {
        LogCaught("Tfrm_CustomDlgNew.FormKeyDown", std::current_exception());
    }
    // kept: Escape does not close the dialog (the layouts have no cancel button).
    if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrm_CustomDlgNew::PlaceAtFirstShow()
{
    if (m_placed)
        return;
    m_placed = true;
    if (m_position == vcl::poDesigned || !isNormalState())
        return;
    QRect area;
    if (m_position == vcl::poMainFormCenter) {
        QWidget* mainForm = platform::WidgetFromHandle(HostMainWindow());
        if (mainForm && mainForm->isVisible())
            area = mainForm->frameGeometry();
    }
    if (area.isNull()) {
        const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!where)
            return;
        area = where->geometry();
    }
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

bool Tfrm_CustomDlgNew::isNormalState() const
{
    return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void Tfrm_CustomDlgNew::MaximizeToWorkArea()
{
    const QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (where)
        setGeometry(where->availableGeometry());
}

void Tfrm_CustomDlgNew::sbtn_MaxClick()
{
    // The layout hides both; a dialog that wants the feature shows sbtn_Max.
    if (ui->sbtn_Max->isHidden() && ui->sbtn_restore->isHidden())
        return;
    // The window system maximises to the work area and restores the bounds it had; setting the
    // bounds here as well would end the maximised state again (Qt drops it on every resize).
    if (isNormalState()) {
        setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
        ui->sbtn_Max->hide();
        ui->sbtn_restore->show();
    } else {
        setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
        ui->sbtn_Max->show();
        ui->sbtn_restore->hide();
    }
}

void Tfrm_CustomDlgNew::sbtn_CloseClick()
{
    close();
}

void Tfrm_CustomDlgNew::pnl_TitileMouseDown()
{
    // The second press of a double-click maximises or restores; it does not drag.
    if (!m_pressIsDouble)
        beginDrag(m_pressGlobal);
}

void Tfrm_CustomDlgNew::DragBy(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (const auto* mouse = static_cast<QMouseEvent*>(event); mouse->button() == Qt::LeftButton)
            beginDrag(mouse->globalPosition());
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        followDrag(static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
}

void Tfrm_CustomDlgNew::beginDrag(const QPointF& globalPos)
{
    if (!isNormalState())
        return;
    if (QWindow* window = windowHandle(); window && window->startSystemMove())
        return;
    // The window system cannot move the window itself here: the grip drags it.
    m_dragging = true;
    m_dragOffset = globalPos.toPoint() - pos();
}

void Tfrm_CustomDlgNew::followDrag(const QMouseEvent* mouse)
{
    if (mouse->type() == QEvent::MouseButtonRelease)
        m_dragging = false;
    else if (m_dragging) {
        if (mouse->buttons() == Qt::NoButton || !isNormalState())
            m_dragging = false;
        else
            move(mouse->globalPosition().toPoint() - m_dragOffset);
    }
}

void Tfrm_CustomDlgNew::LayoutTitleBar()
{
    QWidget* right = ui->qmrtPnlTopRight;
    right->setGeometry(ui->pnl_Titile->width() - right->width(), 0, right->width(), ui->pnl_Titile->height());
    QLabel* title = ui->lblSysTitle;
    title->resize(std::max(0, right->x() - title->x()), title->height());
}

bool Tfrm_CustomDlgNew::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->pnl_Titile && event->type() == QEvent::Resize)
        LayoutTitleBar();
    if (watched != ui->pnl_Titile && watched != ui->btn_SysTitile)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Seen before the bar's own handler, which asks pnl_TitileMouseDown.
        m_pressGlobal = static_cast<QMouseEvent*>(event)->globalPosition();
        m_pressIsDouble = event->type() == QEvent::MouseButtonDblClick;
        m_dragging = false;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        followDrag(static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
