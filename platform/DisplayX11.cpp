#include "platform/Display.h"

#include <xcb/xcb.h>

namespace Platform {

bool CanOpenDisplay(QByteArray* displayName)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    // A Wayland session: Qt talks to the compositor itself (X11 is only its fallback).
    if (platform.isEmpty() && !qgetenv("WAYLAND_DISPLAY").isEmpty())
        return true;
    const QByteArray name = qgetenv("DISPLAY");
    if (displayName)
        *displayName = name;
    if (name.isEmpty())
        return false;
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    const bool ok = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return ok;
}

} // namespace Platform
