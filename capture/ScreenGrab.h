#pragma once

#include "platform/Desktop.h"

#include <QImage>
#include <QRect>

#include <optional>

/// Turning the sources of a scan into pictures. Every region here is in physical pixels
/// relative to the work area's top-left corner, which is also the snapshot's pixel (0, 0).
namespace Capture {

/// The pixels of the work area (Qt's logical coordinates) as physical pixels, with the
/// screen's device-pixel ratio set; a null image when the screen cannot be read, with the
/// reason in error where the desktop gave one.
QImage TakeScreenSnapshot(const QRect& workArea, Platform::SGrabError* error = nullptr);

/// The region's pixels, clipped to the snapshot; a null image when nothing is left. The
/// snapshot's device-pixel ratio goes with it: it tells the recognition the letters' size.
QImage CutRegion(const QImage& snapshot, const QRect& region);

/// The window's frame cut to the work area (both in physical root coordinates), relative
/// to the work area; nothing when no part of the window lies inside.
std::optional<QRect> ForegroundRegion(const QRect& windowFrame, const QRect& workArea);

} // namespace Capture
