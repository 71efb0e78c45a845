#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QRect>
#include <QThread>

#include <condition_variable>
#include <mutex>

// Watches a control's screen rectangle for its error bubble and sends WM_BUBBLEMOVE to the bubble
// when it changes. The thread never touches a widget: it polls a snapshot of the control's state
// that the GUI thread keeps current (UpdateControlState), and reaches the bubble only through
// platform::SendMessage, which runs the handler in the GUI thread.
class TPostionCheckThread : public QThread
{
    Q_OBJECT

public:
    struct TControlState
    {
        bool exists = false;
        bool enabled = false;
        QRect rect; // window rectangle in screen coordinates
    };

    static constexpr int PollIntervalMs = 100;

    TPostionCheckThread(HWND bubble, HWND control, QObject* parent = nullptr);
    // Terminates and waits; the owner must first make sure a pending send cannot block (see the bubble).
    ~TPostionCheckThread() override;

    HWND bubbleWindow() const { return m_bubble; }
    HWND controlWindow() const { return m_control; }

    // GUI thread: the control's current state.
    void UpdateControlState(const TControlState& state);
    // Any thread: ask the loop to end; wakes a sleeping pass at once.
    void Terminate();
    bool Terminated() const;
    // How many WM_BUBBLEMOVE messages the thread has sent.
    int sentCount() const;

protected:
    void run() override;

private:
    bool sleepInterval();

    const HWND m_bubble;
    const HWND m_control;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    TControlState m_state;
    bool m_terminated = false;
    int m_sent = 0;
    QRect m_lastSeen{0, 0, 0, 0};
};
