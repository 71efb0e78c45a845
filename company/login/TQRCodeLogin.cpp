#include "company/login/TQRCodeLogin.h"

#include "shell/EdgeGuard.h"
#include "shell/Exception.h"
#include "shell/TraceLog.h"

#include "platform/TClock.h"

TQRCodeLogin::TQRCodeLogin(HWND Target)
    : target_(Target)
{
}

TQRCodeLogin::~TQRCodeLogin()
{
    if (thread_) {
        thread_->RequestStop();
        thread_->WaitFor();
    }
}

void TQRCodeLogin::Login(const std::shared_ptr<IIdentityParam>& Param)
{
    TTraceScope trace("TQRCodeLogin.Login");
    GuardEdge("TQRCodeLogin.Login", [&] {
        if (thread_ && (thread_->Finished() || thread_->StopRequested())) {
            thread_->WaitFor();
            thread_.reset();
        }
        if (!thread_) {
            startTime_ = platform::Clock()->Now();
            thread_ = std::make_unique<TQRCodeQueryThread>(Param, timeout_, target_);
            thread_->Start();
        }
    });
}

void TQRCodeLogin::Abort()
{
    TTraceScope trace("TQRCodeLogin.Abort");
    GuardEdge("TQRCodeLogin.Abort", [&] {
        if (thread_ && !thread_->StopRequested() && startTime_.secsTo(platform::Clock()->Now()) <= timeout_)
            thread_->RequestStop();
    });
}
