#pragma once

#include "company/login/IQRCodeLogin.h"
#include "company/login/TQRCodeQueryThread.h"

#include <QDateTime>

#include <memory>

// Starts and stops the QR-code query for the log-in viewer, whose window receives message 0x501.
class TQRCodeLogin : public TInterfacedObject<IQRCodeLogin>
{
public:
    static constexpr int QueryTimeout = 900; // seconds

    explicit TQRCodeLogin(HWND Target);
    ~TQRCodeLogin() override;

    // Starts a query unless one is running; an ended one is cleared first.
    void Login(const std::shared_ptr<IIdentityParam>& Param) override;
    // Stops a running query that started less than the time-out ago.
    void Abort() override;

    bool Running() const { return thread_ && !thread_->Finished(); }

private:
    QDateTime startTime_;
    std::unique_ptr<TQRCodeQueryThread> thread_;
    HWND target_;
    int timeout_ = QueryTimeout;
};
