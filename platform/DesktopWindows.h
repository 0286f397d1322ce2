#pragma once

#include <QRect>

#include <cstdint>
#include <optional>

/// The few window-manager services that Qt does not offer: which window is active,
/// where its frame is, and asking the window manager to activate a window of another
/// process. Every function answers "nothing" when no X11 display is in use (the
/// offscreen platform, Wayland without XWayland) instead of failing.
namespace Platform {

using WindowId = std::uint32_t;

/// True when the program talks to an X11 server.
bool HasX11();

/// The window named by the root window's _NET_ACTIVE_WINDOW; 0 when there is none.
WindowId ActiveWindow();

/// The window's outer rectangle in root coordinates (physical pixels), its frame
/// (_NET_FRAME_EXTENTS) included; nothing when the window does not exist.
std::optional<QRect> WindowFrameRect(WindowId window);

/// Asks the window manager to activate the window (restoring it when minimised), as a
/// pager would (_NET_ACTIVE_WINDOW with source indication 2). False without X11.
bool ActivateWindow(WindowId window);

} // namespace Platform
