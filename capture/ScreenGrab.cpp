#include "capture/ScreenGrab.h"

#include "capture/ScreenMapping.h"

#include <QPixmap>
#include <QScreen>

namespace Capture {

QImage TakeScreenSnapshot(const QRect& workArea)
{
    QScreen* screen = CScreenMapping::ScreenOf(workArea);
    if (!screen || workArea.isEmpty())
        return {};
    // The desktop grab takes its position relative to the screen and in logical pixels;
    // Qt scales it and adds the screen's physical origin itself.
    const QPoint origin = screen->geometry().topLeft();
    const QPixmap pixmap =
        screen->grabWindow(0, workArea.x() - origin.x(), workArea.y() - origin.y(),
                           workArea.width(), workArea.height());
    if (pixmap.isNull())
        return {};
    QImage snapshot = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    snapshot.setDevicePixelRatio(screen->devicePixelRatio());
    return snapshot;
}

QImage CutRegion(const QImage& snapshot, const QRect& region)
{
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
    return inside.translated(-workArea.topLeft());
}

} // namespace Capture
