#pragma once

#include <QRect>

class QScreen;

namespace Platform {

/// The screen that holds the centre of area (Qt's logical coordinates), or else the one
/// nearest to it; null only when there is no screen at all.
QScreen* ScreenNearest(const QRect& area);

} // namespace Platform
