#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QByteArray>
#include <QDateTime>

#include <atomic>
#include <memory>
#include <stop_token>
#include <thread>

class IIdentityParam;

// Codes of message 0x501 from the query to the log-in viewer.
enum TQRCodeState : int
{
    qrImage = 0, // lParam: the PNG bytes, their count in the 32-bit integer just before them
    qrNotIssued = 1, // no code was issued
    qrExpired = 2, // not confirmed within the time-out
    qrConfirmed = 3, // posted as the thread's last act
    qrFailed = 4, // the service answered failure
    qrError = 5, // an exception in the thread
    qrOtherAnswer = 6, // a further final answer of the service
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
    // After this the thread reports nothing more: a report waiting for the target is dropped
    // unhandled, the pause between two polls ends, and so does a request to the host's service
    // under way (the thread's platform::CurrentStop).
    void RequestStop() { stop_.request_stop(); }
    bool StopRequested() const { return stop_.stop_requested(); }
    bool Finished() const { return finished_; }
    // Waits for the thread to end. Blocks without handling messages: in the target's thread call
    // it only after a stop was requested or the thread finished, since a report can then no
    // longer wait for this thread.
    void WaitFor();

private:
    void Execute();
    // A synchronous report, skipped once a stop was requested from outside.
    void report(int code, LPARAM lParam = 0);

    std::shared_ptr<IIdentityParam> param_;
    int timeout_;
    HWND target_;
    QDateTime startTime_;
    std::stop_source stop_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};
