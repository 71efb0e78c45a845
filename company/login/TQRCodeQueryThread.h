#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QByteArray>
#include <QDateTime>

#include <atomic>
#include <memory>
#include <thread>

class IIdentityParam;

// Codes of message 0x501 from the query to the log-in viewer.
enum TQRCodeState : int
{
    qrImage = 0,        // lParam: the PNG bytes, their count in the 32-bit integer just before them
    qrNotIssued = 1,    // no code was issued
    qrExpired = 2,      // not confirmed within the time-out
    qrConfirmed = 3,    // posted as the thread's last act
    qrFailed = 4,       // the service answered failure
    qrError = 5,        // an exception in the thread
    qrOtherAnswer = 6,  // a further final answer of the service
};

// Fetches a QR code from the host's identity service, then asks once a second whether it has been
// confirmed, for at most Timeout seconds. Reports to the target window only; touches no widget.
class TQRCodeQueryThread
{
public:
    TQRCodeQueryThread(std::shared_ptr<IIdentityParam> Param, int Timeout, HWND Target);
    ~TQRCodeQueryThread();
    TQRCodeQueryThread(const TQRCodeQueryThread&) = delete;
    TQRCodeQueryThread& operator=(const TQRCodeQueryThread&) = delete;

    void Start();
    // After this the thread reports nothing more.
    void RequestStop() { stopRequested_ = true; }
    bool StopRequested() const { return stopRequested_; }
    bool Finished() const { return finished_; }
    // Waits for the thread to end; in the GUI thread it keeps handling the messages the thread
    // sends meanwhile, or a thread blocked in a send would never end.
    void WaitFor();

private:
    void Execute();
    // A synchronous report, skipped once a stop was requested from outside.
    void report(int code, LPARAM lParam = 0);

    std::shared_ptr<IIdentityParam> param_;
    int timeout_;
    HWND target_;
    QDateTime startTime_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> stoppedFromOutside_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};
