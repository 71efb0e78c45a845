#pragma once

#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <QString>

#include <memory>

class IIdentityParam;
class IIdentityVerification;
class ILoginViewer;
class QLabel;
class QTimer;
class TPasswordLock;
class TQRCodeLogin;
class TResetLinkGuard;

namespace Ui {
class Tfrm_LoginViewer;
}

// The log-in before a company is entered, three ways on three pages: a real-name account of the
// tax service and a QR code scanned with its mobile app, both checked by the host's identity
// service, and the operator's local password. The identity service's log-in mode picks the start
// page: 0 the local page only, 1 the account and QR pages only, 2 all three with the notice
// Tfrm_LoginTips until the user has confirmed it once.
//
// In mode 2, choosing the local page when the operator has no local password set enters at once,
// without any check: that installation has nothing to check against, and the account log-in is
// only offered beside it.
//
// Made once; closing only hides it, so every ShowLongin meets the same form. The local page counts
// wrong passwords with the module's one password lock (TPasswordLock::LoginLock), which the
// password log-in form uses too and which is written to the user configuration at every change:
// hiding the form, changing pages, a new process or a clock set back give no new tries. Nothing
// typed into a password field outlives the attempt it was typed for, nor the showing.
class Tfrm_LoginViewer : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    enum class TPage
    {
        Account,
        QRCode,
        Local,
    };

    explicit Tfrm_LoginViewer(QWidget* AOwner = nullptr);
    ~Tfrm_LoginViewer() override;

    // Modal; true when the user logged in. Params is not read. Never throws.
    bool ShowLongin(const QString& Params);
    // The view interface handed to the host; it lives as long as the form.
    std::shared_ptr<ILoginViewer> View() const;

    TPage CurrentPage() const { return m_page; }

    // Messages: 0x501 from the QR-code query, 0x502 (posted to itself) for the notice.
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

protected:
    void FormShow() override;
    void FormClose(vcl::TCloseAction& Action) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void btnStaticClick();
    void btnConventionClick();
    void tmrLoginTimer();
    void sbtn_CloseClick();
    void imgLoginClick(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void imgLoginMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void imgQRCodeClick();

private:
    class TView;

    qint32 LoginMode() const;
    void ChooseStartPage();
    void ShowAccountPage();
    void ShowQRCodePage();
    void ShowLocalPage();
    void LoadRememberedPassword();
    void ResumeLock();
    // The button as while no lock runs; the lock itself is left as it is.
    void StopCountdown();
    bool StaticLogin();
    void EnterQRCodeLogin();
    void LeaveQRCodeLogin();
    void OnQRCodeLoginEvent(int Code, LPARAM Data);
    void QRCodeAcquireSucc(LPARAM Data);
    void ShowLoginTips();
    void ClearSecrets();
    void Finish(int Result);
    // True when (X, Y) lies in the corner image's upper-right half, the part that switches.
    bool InCornerHalf(int X, int Y) const;
    void OpenWebLink(const char* Tag, const QString& Page, const QString& EmptyMessage);
    void LinkClicked(QLabel* Link);

    void lblConventionClick();
    void lblIdentityClick();
    void lblStaticClick();
    void lblResetIdentityPasswordClick();
    void lblRegisteClick();
    void lbl_ResetConventionPasswordClick();
    void lbl_NetConfigClick();
    void lblDownloadAppClick();

    std::unique_ptr<Ui::Tfrm_LoginViewer> ui;
    QTimer* tmrLogin;
    std::shared_ptr<IIdentityParam> m_accountParam;
    std::shared_ptr<IIdentityParam> m_qrParam;
    std::shared_ptr<TQRCodeLogin> m_qrLogin;
    std::shared_ptr<TView> m_view;
    TPasswordLock& m_lock;
    TResetLinkGuard* m_resetLinkGuard;
    TPage m_page = TPage::Account;
    qint32 m_mode = 0;
};
