#pragma once

#include "company/login/TPasswordLock.h"
#include "company/reset/ResetPasswordChecks.h"
#include "ui/dialogs/Tfrm_KPRXCustomDlg.h"

#include <memory>
#include <vector>

class QTimer;
class ICodeDict;

namespace Ui {
class TfrmResetPassword;
}

// "找回密码": a user who forgot the local log-in password proves to know up to three natural
// persons of the local database, then sets a new password. Pages: identity, new password, success.
// Five wrong answers lock the reset for 300 seconds (TPasswordLock, kept as they happen).
// Frees itself once closed.
class TfrmResetPassword : public Tfrm_KPRXCustomDlg
{
    Q_OBJECT

public:
    explicit TfrmResetPassword(QWidget* AOwner = nullptr);
    ~TfrmResetPassword() override;

    // The natural-person table as last read.
    const std::vector<RNsrInfo>& Persons() const { return m_persons; }

protected:
    void FormShow() override;

private slots:
    void tmrLoadDataTimer();
    void btnNextClick();
    void btnCancleClick();
    void btnOkClick();

private:
    bool LoadPersons();
    bool PrepareCompanyContext();
    void FillIdTypeLists();
    bool RefusedWhileLocked();
    void CheckIdentity();
    void CheckPassword();
    void Finish(int result);
    // The loading's status splash goes, if it is up.
    void EndSplash();
    // Every message of the dialog, never under the splash.
    void ShowNotice(const QString& Text);
    std::shared_ptr<ICodeDict> IdTypeDict() const;

    std::unique_ptr<Ui::TfrmResetPassword> ui;
    QTimer* tmrLoadData;
    std::vector<RNsrInfo> m_persons;
    bool m_contextReady = false;
    bool m_splashShown = false;
    TPasswordLock m_lock;
};

// Shows the reset dialog modally over Owner; true once a new password was set.
bool ShowResetPasswordDialog(QWidget* Owner);
