#include "company/login/TQRCodeQueryThread.h"

#include "shell/HostAccess.h"
#include "shell/TraceLog.h"

#include "platform/Messages.h"
#include "platform/TClock.h"

#include <cstring>
#include <stdexcept>

TQRCodeQueryThread::TQRCodeQueryThread(std::shared_ptr<IIdentityParam> Param, int Timeout, HWND Target)
    : param_(std::move(Param))
    , timeout_(Timeout)
    , target_(Target)
{
}

TQRCodeQueryThread::~TQRCodeQueryThread()
{
    RequestStop();
    WaitFor();
}

void TQRCodeQueryThread::Start()
{
    if (!thread_.joinable() && !finished_)
        thread_ = std::thread([this] { Execute(); });
}

void TQRCodeQueryThread::WaitFor()
{
    if (thread_.joinable())
        thread_.join();
}

void TQRCodeQueryThread::report(int code, LPARAM lParam)
{
    if (StopRequested())
        return;
    platform::SendMessage(target_, platform::WM_QRCODESTATE, static_cast<WPARAM>(code), lParam, stop_.get_token());
}

void TQRCodeQueryThread::Execute()
{
    bool success = false;
    // A stop ends the host's request under way too, so that nobody waits out a slow service.
    const platform::TStopScope stopScope(stop_.get_token());
    try {
        auto service = IdentityVerificationService();
        if (!service)
            throw std::runtime_error("no identity-verification service");
        if (!service->AcquireQRCode(param_, 0)) {
            report(qrNotIssued);
        } else {
            // The receiver finds the byte count just before the bytes.
            const QByteArray png = param_->GetQRImage();
            QByteArray block(static_cast<qsizetype>(sizeof(qint32)) + png.size(), '\0');
            const qint32 count = static_cast<qint32>(png.size());
            std::memcpy(block.data(), &count, sizeof count);
            std::memcpy(block.data() + sizeof count, png.constData(), static_cast<size_t>(png.size()));
            report(qrImage, reinterpret_cast<LPARAM>(block.constData() + sizeof count));
            startTime_ = platform::Clock()->Now();
            while (!StopRequested()) {
                if (startTime_.secsTo(platform::Clock()->Now()) > timeout_) {
                    report(qrExpired);
                    break;
                }
                auto poller = IdentityVerificationService();
                if (!poller)
                    throw std::runtime_error("no identity-verification service");
                const qint32 result = poller->PollQRCode(param_, 0);
                if (result == -1) {
                    report(qrFailed);
                    break;
                }
                if (result == 0) {
                    success = true;
                    break;
                }
                if (result == 2) {
                    report(qrOtherAnswer);
                    break;
                }
                platform::Clock()->SleepUnlessStopped(1000, stop_.get_token());
            }
        }
    } catch (...) {
        report(qrError);
    }
    // request_stop answers false when the stop had already been requested, from outside.
    const bool fromOutside = !stop_.request_stop();
    if (success && !fromOutside)
        platform::PostMessage(target_, platform::WM_QRCODESTATE, qrConfirmed, 0);
    finished_ = true;
}
