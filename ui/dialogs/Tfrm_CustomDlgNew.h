#pragma once

#include "ui/dialogs/FormTypes.h"

#include "platform/QvPlatformGlobal.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QLabel;
class QMouseEvent;
class TFormShadow;
class TPNGImageButtonEx;
class TQmrtPanel;

namespace platform {
class TWindowHandle;
}

namespace Ui {
class Tfrm_CustomDlgNew;
}

// The skinned, borderless frame of every dialog: title bar (drag, maximise and restore, close),
// client area, bottom bar, drop shadow, the host's skin at creation and on message 0x517, F1 to the
// host main window. Created, shown modally and destroyed from any thread: from another thread the
// work runs in the GUI thread through the host main window (message 1366) while the caller waits.
//
// Its modal run is its own loop: it ends only when ModalResult becomes non-zero (or the dialog is
// deleted, or the application quits), so a dialog may hide itself, work and show again inside it.
// Closing keeps the platform's default (hide); whoever created the dialog frees it.
class Tfrm_CustomDlgNew : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int ModalResult READ modalResult WRITE setModalResult NOTIFY modalResultChanged)
    Q_PROPERTY(vcl::TPosition Position READ position WRITE setPosition)

public:
    explicit Tfrm_CustomDlgNew(QWidget* AOwner = nullptr);
    ~Tfrm_CustomDlgNew() override;

    // new T(args...) in the GUI thread; from another thread through message 1366, waiting. Throws
    // Exception when it cannot run there (no host main window): then no form exists.
    template <class T, class... Args>
    static T* Create(Args&&... args);
    // Deletes the dialog in the GUI thread, the same way. False when another thread cannot reach
    // the GUI thread: the dialog is then left as it was and still belongs to the caller.
    [[nodiscard]] static bool Destroy(Tfrm_CustomDlgNew* dialog);

    // Shows the dialog application-modal and returns its ModalResult once the run ends. From
    // another thread: -1 without a host main window, nothing shown. Throws Exception when the
    // dialog is already in a modal run.
    virtual int ShowModal();
    // ShowModal for a form made for this one run: a form that frees itself when it closes is gone
    // when the answer comes back, as the callers expect.
    static int ShowModalOnce(Tfrm_CustomDlgNew* dialog);
    int modalResult() const { return m_modalResult; }
    void setModalResult(int value);
    bool inModalRun() const { return m_modalRun != nullptr; }

    vcl::TPosition position() const { return m_position; }
    void setPosition(vcl::TPosition value) { m_position = value; }

    // The dialog's window handle, of its class name; made on first use (the factory and the first
    // show make it).
    HWND Handle();
    // Messages sent to Handle(), in the GUI thread. 0x517 re-applies the skin.
    virtual LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam);
    // Font, colours and title-bar images of the host's current skin.
    virtual void ApplySkin();

    // The bounds become the work area of the dialog's screen (the state stays as it is).
    void MaximizeToWorkArea();
    bool isNormalState() const;

    TFormShadow* shadow() const;

    // The components of the layout, by their names.
    TQmrtPanel* pnlBody() const;
    TQmrtPanel* pnl_Titile() const;
    TPNGImageButtonEx* btn_SysTitile() const;
    QLabel* lblSysTitle() const;
    TQmrtPanel* qmrtPnlTopRight() const;
    TPNGImageButtonEx* sbtn_restore() const;
    TPNGImageButtonEx* sbtn_Max() const;
    TPNGImageButtonEx* sbtn_Close() const;
    TQmrtPanel* pnl_client() const;
    TQmrtPanel* pnl_bottom() const;

signals:
    void modalResultChanged(int value);

protected:
    // guardSkin: skin errors at creation are swallowed (the company dialogs' base wants that).
    Tfrm_CustomDlgNew(QWidget* AOwner, bool guardSkin);

    // Handlers a derived dialog extends; its own version calls the base first.
    virtual void FormShow();
    virtual void FormClose(vcl::TCloseAction& Action);
    virtual void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A mouse press, move or release on a widget the window is dragged by, as by the title bar.
    void DragBy(QEvent* event);
    // accept(), reject() and done() end a modal run through ModalResult instead of hiding under it.
    void done(int r) override;

    // Runs work in the GUI thread: directly there, else through message 1366 while this thread
    // waits; the work's exception is raised again here. Throws Exception when it cannot run.
    static void RunInGuiThread(const char* where, const std::function<void()>& work);
    static bool InMainThread();

private slots:
    void pnl_TitileMouseDown();
    void sbtn_MaxClick();
    void sbtn_CloseClick();

private:
    struct TModalRun;

    void FormCreate(bool guardSkin);
    void FormDestroy();
    int InnerShowModal();
    void CloseModal(TModalRun& run);
    void PlaceAtFirstShow();
    void LayoutTitleBar();
    void beginDrag(const QPointF& globalPos);
    void followDrag(const QMouseEvent* mouse);

    std::unique_ptr<Ui::Tfrm_CustomDlgNew> ui;
    // The dialog frees it; the module's stop may have freed it first.
    QPointer<TFormShadow> m_shadow;
    std::unique_ptr<platform::TWindowHandle> m_handle;
    vcl::TPosition m_position = vcl::poDesktopCenter;
    int m_modalResult = vcl::mrNone;
    TModalRun* m_modalRun = nullptr;
    bool m_placed = false;
    // Title-bar dragging where the window system cannot move the window itself.
    QPointF m_pressGlobal;
    bool m_pressIsDouble = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};

template <class T, class... Args>
T* Tfrm_CustomDlgNew::Create(Args&&... args)
{
    static_assert(std::is_base_of_v<Tfrm_CustomDlgNew, T>, "Create makes base dialogs");
    T* made = nullptr;
    RunInGuiThread("Tfrm_CustomDlgNew.Create", [&] {
        std::unique_ptr<T> dialog(new T(std::forward<Args>(args)...));
        dialog->Handle();
        made = dialog.release();
    });
    return made;
}
