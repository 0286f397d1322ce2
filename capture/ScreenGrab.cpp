/*
 * Takes the picture of the work area and cuts regions out of it; ForegroundRegion turns a window's
 * frame into a region CutRegion can use.
 */
#include "capture/ScreenGrab.h"

#include "platform/Screens.h"

#include <QScreen>

namespace Capture {

QImage TakeScreenSnapshot(const QRect& workArea, Platform::SGrabError* error)
{
    QScreen* screen = Platform::ScreenNearest(workArea);
    if (!screen || workArea.isEmpty())
        return {};
    return Platform::Desktop().GrabScreen(*screen, workArea, error);
}

QImage CutRegion(const QImage& snapshot, const QRect& region)
{
    // Clipped first, because QImage::copy would fill the part outside the image with blank pixels.
    const QRect inside = region.intersected(snapshot.rect());
    if (inside.isEmpty())
        return {};
    return snapshot.copy(inside);
}

std::optional<QRect> ForegroundRegion(const QRect& windowFrame, const QRect& workArea)
{
    const QRect inside = windowFrame.intersected(workArea);
    if (inside.isEmpty())
        return std::nullopt;
    // With the work area at (0, 30), a frame at (10, 50) gives (10, 20).
    return inside.translated(-workArea.topLeft());
}

} // namespace Capture
