#pragma once

#include <xcb/xcb.h>

namespace Platform {

/// Qt's own connection when the application runs on xcb; null on any other platform.
xcb_connection_t* X11Connection();

/// The root window of the screen the display names (DISPLAY's ".screen"), else the first.
xcb_window_t X11RootWindow(xcb_connection_t* connection);

} // namespace Platform
