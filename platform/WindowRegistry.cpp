#include "platform/Messages.h"
#include "platform/TWindowHandle.h"
#include "platform/WindowClass.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

struct TWindowHandle::Entry
{
    HWND handle = 0;
    QString className;
    QString title;
    QPointer<QObject> receiver; // read in the receiver's thread only
    Handler handler;
    // A sender in another thread never touches the receiver: it queues its call to this object,
    // which lives in the receiver's thread and goes with the handle. lock orders the queueing
    // against the window going away, so nothing is queued to a deleted object.
    std::mutex lock;
    QObject* queue = nullptr;
    QMetaObject::Connection receiverGone;
    std::atomic<bool> alive{true};

    void close()
    {
        std::lock_guard guard(lock);
        alive = false;
    }
};

namespace {

struct Registry
{
    std::mutex lock;
    HWND next = 0x10000;
    std::map<HWND, std::shared_ptr<TWindowHandle::Entry>> windows; // handles grow: map order is creation order
    std::vector<WNDCLASSA> classes;
};

// Never destroyed: libraries unregister their classes from their own destructors, which run at
// exit after the static objects of this library are gone.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

std::shared_ptr<TWindowHandle::Entry> lookup(HWND window)
{
    auto& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.windows.find(window);
    return it == r.windows.end() ? nullptr : it->second;
}

void unregister(HWND window)
{
    auto& r = registry();
    std::lock_guard guard(r.lock);
    r.windows.erase(window);
}

LRESULT dispatch(const std::shared_ptr<TWindowHandle::Entry>& e, UINT msg, WPARAM w, LPARAM l)
{
    if (!e->alive || !e->handler)
        return 0;
    try {
        return e->handler(msg, w, l);
    } catch (...) {
        // A handler's failure must not unwind through the event loop or into the sender.
        return 0;
    }
}

// One send from another thread. The sender waits until the handler has run or the call has been
// dropped unrun (window gone, sender stopped); a dropped call never runs later, so the handler
// never reads a sender's lParam after the sender went on.
class TPendingSend
{
public:
    bool begin()
    {
        std::lock_guard guard(lock);
        if (done)
            return false;
        started = true;
        return true;
    }
    void finish(LRESULT r)
    {
        {
            std::lock_guard guard(lock);
            result = r;
            done = true;
        }
        changed.notify_all();
    }
    // No effect once the handler has begun: the sender then gets its answer.
    void drop()
    {
        {
            std::lock_guard guard(lock);
            if (started || done)
                return;
            done = true;
        }
        changed.notify_all();
    }
    LRESULT wait()
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [this] { return done; });
        return result;
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool done = false;
    LRESULT result = 0;
};

// Held by the queued call: when Qt deletes the call unrun (its queue object went away), the
// sender is released.
struct TSendTicket
{
    explicit TSendTicket(std::shared_ptr<TPendingSend> pending)
        : call(std::move(pending))
    {
    }
    ~TSendTicket() { call->drop(); }
    TSendTicket(const TSendTicket&) = delete;
    TSendTicket& operator=(const TSendTicket&) = delete;

    const std::shared_ptr<TPendingSend> call;
};

} // namespace

TWindowHandle::TWindowHandle(const QString& className, QObject* receiver, Handler handler, const QString& title)
    : entry(std::make_shared<Entry>())
{
    entry->className = className;
    entry->title = title;
    entry->receiver = receiver;
    entry->handler = std::move(handler);
    if (receiver) {
        entry->queue = new QObject;
        entry->queue->moveToThread(receiver->thread());
        // The receiver may go first: from then on the window answers nothing and is not found.
        entry->receiverGone = QObject::connect(
            receiver, &QObject::destroyed, entry->queue,
            [e = entry.get()] {
                e->close();
                unregister(e->handle);
            },
            Qt::DirectConnection);
    } else {
        entry->alive = false;
    }
    auto& r = registry();
    std::lock_guard guard(r.lock);
    entry->handle = r.next++;
    r.windows.emplace(entry->handle, entry);
}

TWindowHandle::~TWindowHandle()
{
    QObject::disconnect(entry->receiverGone);
    unregister(entry->handle);
    entry->close();
    // Unrun calls die with their queue object, which releases their senders with 0.
    if (entry->queue) {
        if (entry->queue->thread() == QThread::currentThread())
            delete entry->queue;
        else
            entry->queue->deleteLater();
        entry->queue = nullptr;
    }
}

HWND TWindowHandle::handle() const
{
    return entry->handle;
}

QString TWindowHandle::className() const
{
    return entry->className;
}

QString TWindowHandle::title() const
{
    std::lock_guard guard(registry().lock);
    return entry->title;
}

void TWindowHandle::setTitle(const QString& title)
{
    std::lock_guard guard(registry().lock);
    entry->title = title;
}

QWidget* WidgetFromHandle(HWND window)
{
    auto e = lookup(window);
    return e ? qobject_cast<QWidget*>(e->receiver.data()) : nullptr;
}

HWND HandleOfWidget(const QWidget* widget)
{
    if (!widget)
        return 0;
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (const auto& [handle, e] : r.windows) {
        if (e->receiver.data() == widget)
            return handle;
    }
    return 0;
}

HWND FindWindow(const QString& className, const QString& title)
{
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (const auto& [handle, e] : r.windows) {
        if (!className.isEmpty() && e->className != className)
            continue;
        if (!title.isNull() && e->title != title)
            continue;
        return handle;
    }
    return 0;
}

bool IsWindow(HWND window)
{
    return lookup(window) != nullptr;
}

QString GetClassName(HWND window)
{
    auto e = lookup(window);
    return e ? e->className : QString();
}

QString GetWindowText(HWND window)
{
    auto e = lookup(window);
    if (!e)
        return {};
    std::lock_guard guard(registry().lock);
    return e->title;
}

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(window, msg, wParam, lParam, std::stop_token());
}

LRESULT SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, std::stop_token stop)
{
    auto e = lookup(window);
    if (!e || stop.stop_requested())
        return 0;
    auto call = std::make_shared<TPendingSend>();
    {
        std::unique_lock guard(e->lock);
        if (!e->alive)
            return 0;
        if (e->queue->thread() == QThread::currentThread()) {
            guard.unlock();
            return dispatch(e, msg, wParam, lParam);
        }
        auto ticket = std::make_shared<TSendTicket>(call);
        QMetaObject::invokeMethod(
            e->queue,
            [e, ticket, msg, wParam, lParam] {
                if (ticket->call->begin())
                    ticket->call->finish(dispatch(e, msg, wParam, lParam));
            },
            Qt::QueuedConnection);
    }
    std::stop_callback onStop(stop, [call] { call->drop(); });
    return call->wait();
}

bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto e = lookup(window);
    if (!e)
        return false;
    std::lock_guard guard(e->lock);
    if (!e->alive)
        return false;
    return QMetaObject::invokeMethod(
        e->queue, [e, msg, wParam, lParam] { dispatch(e, msg, wParam, lParam); }, Qt::QueuedConnection);
}

namespace {
bool matches(const WNDCLASSA& c, HINSTANCE instance, const QString& className)
{
    return c.lpszClassName.compare(className, Qt::CaseInsensitive) == 0
        && (c.hInstance == instance || (c.style & CS_GLOBALCLASS));
}
} // namespace

bool RegisterClass(const WNDCLASSA& wc)
{
    if (wc.lpszClassName.isEmpty())
        return false;
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (const auto& c : r.classes) {
        if (matches(c, wc.hInstance, wc.lpszClassName))
            return false;
    }
    r.classes.push_back(wc);
    return true;
}

bool UnregisterClass(const QString& className, HINSTANCE instance)
{
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (auto it = r.classes.begin(); it != r.classes.end(); ++it) {
        if (it->hInstance == instance && it->lpszClassName.compare(className, Qt::CaseInsensitive) == 0) {
            r.classes.erase(it);
            return true;
        }
    }
    return false;
}

bool GetClassInfo(HINSTANCE instance, const QString& className, WNDCLASSA* wc)
{
    auto& r = registry();
    std::lock_guard guard(r.lock);
    for (const auto& c : r.classes) {
        if (matches(c, instance, className)) {
            if (wc)
                *wc = c;
            return true;
        }
    }
    return false;
}

} // namespace platform
