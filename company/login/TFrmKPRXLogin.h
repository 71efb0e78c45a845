#pragma once

#include "company/login/TPasswordLock.h"
#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <QString>

#include <memory>

class QTimer;
class ITFrmKPRXLoginView;
class TFrmKPRXLoginView;
class TResetLinkGuard;

namespace Ui {
class TFrmKPRXLogin;
}

// Asks for the installation's local log-in password. Five wrong passwords lock the log-in for
// 300 seconds. The wrong passwords and the lock are kept in the user configuration as they
// happen (TPasswordLock), so the next form, or the next process, goes on with them.
class TFrmKPRXLogin : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit TFrmKPRXLogin(QWidget* AOwner = nullptr);
    ~TFrmKPRXLogin() override;

    // Modal; true when the right password was given. Never throws.
    bool ShowLongin();
    // The view interface the form implements; it lives as long as the form.
    std::shared_ptr<ITFrmKPRXLoginView> View() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void btn_LoginClick();
    void edt_PassWordReturn();
    void tmrLoginTimer();
    void btn_CloseClick();
    void btn_MinClick();
    void lbl_ResetPasswordClick();
    void lbl_NetConfigClick();

private:
    void LoadRememberedPassword();
    void ResumeStoredLock();
    void StartLock();
    void EndLock();
    void Finish(int Result);

    std::unique_ptr<Ui::TFrmKPRXLogin> ui;
    QTimer* tmrLogin;
    std::shared_ptr<TFrmKPRXLoginView> m_view;
    TPasswordLock& m_lock; // shared with the log-in viewer's local page
    TResetLinkGuard* m_resetLinkGuard;
    QString m_loginCaption;
};

// Shows the form when the officer manager asks for a log-in password; true when none is asked
// for or the right one was given.
bool ShowLoginDialog();
