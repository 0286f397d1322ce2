#pragma once

#include <QByteArray>

namespace Platform {

/// Checks, before any window exists, that the display the program would use can be
/// opened. On failure, describes the display in displayName ("" when none is set).
/// Platforms other than X11 (offscreen, Wayland) always pass.
bool CanOpenDisplay(QByteArray* displayName);

} // namespace Platform
