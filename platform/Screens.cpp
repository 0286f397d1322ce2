/*
 * Picks a screen for a rectangle by its centre, falling back to the smallest squared distance when
 * no screen contains that point.
 */
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <limits>

namespace Platform {

QScreen* ScreenNearest(const QRect& area)
{
    const QPoint centre = area.center();
    if (QScreen* screen = QGuiApplication::screenAt(centre))
        return screen;
    QScreen* nearest = QGuiApplication::primaryScreen();
    qint64 best = std::numeric_limits<qint64>::max();
    const auto screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        const QRect g = screen->geometry();
        // Zero while the centre lies within the screen's columns; with columns 0 to 1919, a centre
        // at 2000 gives 81.
        const qint64 dx = std::max({0, g.left() - centre.x(), centre.x() - g.right()});
        const qint64 dy = std::max({0, g.top() - centre.y(), centre.y() - g.bottom()});
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = screen;
        }
    }
    return nearest;
}

} // namespace Platform
