#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#if QV_WITH_XCB
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace platform {

bool TranslucentWindowsSupported()
{
#if QV_WITH_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    // The compositing manager owns the selection _NET_WM_CM_S<screen>; the module's windows live on
    // the default screen.
    static const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!atom)
        return true;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool composited = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return composited;
#else
    return true;
#endif
}

namespace {

QUrl webUrl(const QString& Address)
{
    const QUrl url(Address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QUrl();
    return url;
}

} // namespace

bool IsWebAddress(const QString& Address)
{
    return !webUrl(Address).isEmpty();
}

bool OpenWebPage(const QString& Address)
{
    const QUrl url = webUrl(Address);
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

} // namespace platform
