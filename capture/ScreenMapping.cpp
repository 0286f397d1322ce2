/*
 * Converts rectangles between logical coordinates and physical pixels, using the origin and ratio
 * that ForArea reads from the nearest screen. ToPhysical scales around that origin; the two local
 * conversions leave it out, because their rectangles are relative to an area's own corner.
 */
#include "capture/ScreenMapping.h"

#include "platform/Screens.h"

#include <QScreen>

namespace Capture {

// A ratio of zero or less becomes 1.0, so PhysicalToLocal never divides by zero.
CScreenMapping::CScreenMapping(const QPoint& screenOrigin, qreal ratio)
    : m_ptOrigin(screenOrigin), m_dRatio(ratio > 0 ? ratio : 1.0)
{
}

CScreenMapping CScreenMapping::ForArea(const QRect& logicalArea)
{
    const QScreen* screen = Platform::ScreenNearest(logicalArea);
    if (!screen)
        return {};
    return CScreenMapping(screen->geometry().topLeft(), screen->devicePixelRatio());
}

QRect CScreenMapping::ToPhysical(const QRect& logical) const
{
    const auto edge = [this](int value, int origin) {
        return origin + qRound((value - origin) * m_dRatio);
    };
    // QRect's right() and bottom() are inclusive; map the exclusive edges.
    const int left = edge(logical.x(), m_ptOrigin.x());
    const int top = edge(logical.y(), m_ptOrigin.y());
    // At ratio 1.5 and origin 0, x = 1 with width 1 maps to 2..3, and its neighbour at x = 2
    // starts at exactly 3.
    const int right = edge(logical.x() + logical.width(), m_ptOrigin.x());
    const int bottom = edge(logical.y() + logical.height(), m_ptOrigin.y());
    return QRect(left, top, right - left, bottom - top);
}

QRect CScreenMapping::LocalToPhysical(const QRectF& local) const
{
    const int left = qRound(local.left() * m_dRatio);
    const int top = qRound(local.top() * m_dRatio);
    const int right = qRound(local.right() * m_dRatio);
    const int bottom = qRound(local.bottom() * m_dRatio);
    return QRect(left, top, right - left, bottom - top);
}

QRectF CScreenMapping::PhysicalToLocal(const QRect& physical) const
{
    return QRectF(physical.x() / m_dRatio, physical.y() / m_dRatio, physical.width() / m_dRatio,
                  physical.height() / m_dRatio);
}

} // namespace Capture
