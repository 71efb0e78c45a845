#include "platform/Messages.h"
#include "platform/TWindowHandle.h"
#include "platform/WindowClass.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

struct TWindowHandle::Entry
{
    HWND handle = 0;
    QString className;
    QString title;
    QPointer<QObject> receiver;
    Handler handler;
    std::atomic<bool> alive{true};
};

namespace {

struct Registry
{
    std::mutex lock;
    HWND next = 0x10000;
    std::map<HWND, std::shared_ptr<TWindowHandle::Entry>> windows; // handles grow: map order is creation order
    std::vector<WNDCLASSA> classes;
};

Registry& registry()
{
    static Registry r;
    return r;
}

std::shared_ptr<TWindowHandle::Entry> lookup(HWND window)
{
    auto& r = registry();
    std::lock_guard guard(r.lock);
    auto it = r.windows.find(window);
    return it == r.windows.end() ? nullptr : it->second;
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

} // namespace

TWindowHandle::TWindowHandle(const QString& className, QObject* receiver, Handler handler, const QString& title)
    : entry(std::make_shared<Entry>())
{
    entry->className = className;
    entry->title = title;
    entry->receiver = receiver;
    entry->handler = std::move(handler);
    auto& r = registry();
    std::lock_guard guard(r.lock);
    entry->handle = r.next++;
    r.windows.emplace(entry->handle, entry);
}

TWindowHandle::~TWindowHandle()
{
    entry->alive = false;
    auto& r = registry();
    std::lock_guard guard(r.lock);
    r.windows.erase(entry->handle);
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
    auto e = lookup(window);
    if (!e)
        return 0;
    QObject* receiver = e->receiver.data();
    if (!receiver)
        return 0;
    if (receiver->thread() == QThread::currentThread())
        return dispatch(e, msg, wParam, lParam);
    LRESULT result = 0;
    // If the receiver goes away while the call waits, Qt drops the call and releases the waiter.
    QMetaObject::invokeMethod(
        receiver, [e, msg, wParam, lParam, &result] { result = dispatch(e, msg, wParam, lParam); },
        Qt::BlockingQueuedConnection);
    return result;
}

bool PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto e = lookup(window);
    if (!e || !e->receiver)
        return false;
    return QMetaObject::invokeMethod(
        e->receiver.data(), [e, msg, wParam, lParam] { dispatch(e, msg, wParam, lParam); }, Qt::QueuedConnection);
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
