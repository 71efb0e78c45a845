#pragma once

#include "platform/QvPlatformGlobal.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace platform {

// Gives an object a window handle that FindWindow, SendMessage and PostMessage reach. The handler
// runs in the receiver's thread; the handle disappears with this object or with the receiver.
class QVPLATFORM_EXPORT TWindowHandle
{
public:
    using Handler = std::function<LRESULT(UINT msg, WPARAM wParam, LPARAM lParam)>;

    TWindowHandle(const QString& className, QObject* receiver, Handler handler, const QString& title = QString());
    ~TWindowHandle();
    TWindowHandle(const TWindowHandle&) = delete;
    TWindowHandle& operator=(const TWindowHandle&) = delete;

    HWND handle() const;
    QString className() const;
    QString title() const;
    void setTitle(const QString& title);

    struct Entry;

private:
    std::shared_ptr<Entry> entry;
};

// The widget behind a handle, when its receiver is one; only valid in the GUI thread.
QVPLATFORM_EXPORT QWidget* WidgetFromHandle(HWND window);
// The handle of a widget that has one, else 0.
QVPLATFORM_EXPORT HWND HandleOfWidget(const QWidget* widget);

} // namespace platform
