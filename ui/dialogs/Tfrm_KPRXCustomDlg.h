#pragma once

#include "ui/dialogs/TCheckFailure.h"
#include "ui/dialogs/Tfrm_CustomDlgNew.h"

#include <QString>

#include <memory>

class QLabel;
class TQmrtPanel;

namespace Ui {
class Tfrm_KPRXCustomDlg;
}

// The base of the company dialogs: a Tfrm_CustomDlgNew centred on the host main window, with a
// content panel and a background picture, that frees itself once closed. Derived dialogs put their
// content in pnlDlgClient (e.g. ui->setupUi(pnlDlgClient()) with a QWidget root, which keeps the
// panel's name); a derived dialog that only wants to hide overrides FormClose with caHide.
// After its modal run, or its close, the dialog is deleted once the event loop turns again: the
// caller may read it until then, but must not Destroy or delete it.
class Tfrm_KPRXCustomDlg : public Tfrm_CustomDlgNew
{
    Q_OBJECT

public:
    explicit Tfrm_KPRXCustomDlg(QWidget* AOwner = nullptr);
    ~Tfrm_KPRXCustomDlg() override;

    // The base skin; whatever it raises is swallowed.
    void ApplySkin() override;

    // The input-method rule of a combo box (ImeMode, ImeName): Chinese or open become open with
    // the user's configured input method, any other mode closed with "英语". Other controls are
    // left alone. Takes effect when the box next gets the focus.
    void SetComboIme(QWidget* Control);

    QLabel* imgDlgBackground() const;
    TQmrtPanel* pnlDlgBackground() const;
    TQmrtPanel* pnlDlgClient() const;

    // Centred on the screen the dialog is on (the primary one before it is shown).
    void CentreOnScreen();
    // Centred on the host main window while it is visible, otherwise on the screen.
    void CentreOnMainForm();

    // A message through the host's message service; nothing when the host has none.
    static void ShowHostMessage(const QString& Text);
    // Opens an http or https page in the browser. When none opened it, that is logged under Tag
    // and the user is shown the address to open by hand; an address of another kind is only
    // logged. False when the page did not open.
    static bool OpenWebPageOrShowAddress(const char* Tag, const QString& Address);

protected:
    // Restored when minimised and raised and activated when not active. The window system decides
    // about the foreground; there is no input attaching or lock time-out to work around here.
    void BringDialogToFront();
    // Focuses the control of that object name in the content; nothing when there is none.
    void FocusControl(const char* ObjectName);
    // The failing check's message, then the focus on its control.
    void ShowCheckFailure(const TCheckFailure& Failure);

    void FormShow() override;
    // Frees the dialog once its close completes.
    void FormClose(vcl::TCloseAction& Action) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<Ui::Tfrm_KPRXCustomDlg> ui;
};
