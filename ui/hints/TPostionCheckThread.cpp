#include "ui/hints/TPostionCheckThread.h"

#include "platform/Messages.h"

#include <QDebug>

#include <chrono>

TPostionCheckThread::TPostionCheckThread(HWND bubble, HWND control, QObject* parent)
    : QThread(parent)
    , m_bubble(bubble)
    , m_control(control)
{
}

TPostionCheckThread::~TPostionCheckThread()
{
    Terminate();
    wait();
}

void TPostionCheckThread::UpdateControlState(const TControlState& state)
{
    std::lock_guard guard(m_lock);
    m_state = state;
}

void TPostionCheckThread::Terminate()
{
    {
        std::lock_guard guard(m_lock);
        m_terminated = true;
    }
    m_wake.notify_all();
}

bool TPostionCheckThread::Terminated() const
{
    std::lock_guard guard(m_lock);
    return m_terminated;
}

int TPostionCheckThread::sentCount() const
{
    std::lock_guard guard(m_lock);
    return m_sent;
}

// False when terminated while sleeping.
bool TPostionCheckThread::sleepInterval()
{
    std::unique_lock guard(m_lock);
    return !m_wake.wait_for(guard, std::chrono::milliseconds(PollIntervalMs), [this] { return m_terminated; });
}

void TPostionCheckThread::run()
{
    try {
        while (!Terminated()) {
            if (!platform::IsWindow(m_bubble) || !platform::IsWindow(m_control))
                return;
            TControlState state;
            {
                std::lock_guard guard(m_lock);
                state = m_state;
            }
            if (!state.exists)
                return;
            if (!state.enabled || state.rect == m_lastSeen) {
                if (!sleepInterval())
                    return;
                continue;
            }
            platform::SendMessage(m_bubble, platform::WM_BUBBLEMOVE, m_control);
            m_lastSeen = state.rect;
            std::lock_guard guard(m_lock);
            ++m_sent;
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "[TPostionCheckThread.Execute]" << e.what();
    } catch (...) {
        qWarning().noquote() << "[TPostionCheckThread.Execute] unknown error";
    }
}
