/*
 * Finds the X11 connection Qt already holds and the root window of the screen in use.
 */
#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

namespace Platform {

xcb_connection_t* X11Connection()
{
    if (!qGuiApp)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t X11RootWindow(xcb_connection_t* connection)
{
    int display = 0;
    int screen = 0;
    char* host = nullptr;
    // A null name makes xcb read DISPLAY, so ":0.1" gives screen 1. A return of 0 means it could
    // not be parsed.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == screen)
            return it.data->root;
    }
    // Reached when DISPLAY names a screen the server lacks.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace Platform
