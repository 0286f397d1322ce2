#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>

namespace Capture {

/// Qt's logical pixels to physical pixels on one screen. Qt keeps a screen's origin
/// unscaled and scales from there: physical = origin + (logical - origin) * ratio.
/// Edges are mapped, not sizes, so that neighbouring rectangles stay seamless.
class CScreenMapping
{
public:
    CScreenMapping() = default;
    CScreenMapping(const QPoint& screenOrigin, qreal ratio);

    /// The mapping of the screen that holds the (logical) area; 1:1 when there is none.
    static CScreenMapping ForArea(const QRect& logicalArea);

    qreal Ratio() const { return m_dRatio; }

    /// A logical rectangle to physical root coordinates.
    QRect ToPhysical(const QRect& logical) const;
    /// A rectangle relative to the top-left corner of an area on this screen to physical
    /// pixels relative to the same corner. Right and bottom are exclusive.
    QRect LocalToPhysical(const QRectF& local) const;
    /// The inverse of LocalToPhysical.
    QRectF PhysicalToLocal(const QRect& physical) const;

private:
    QPoint m_ptOrigin;
    qreal m_dRatio = 1.0;
};

} // namespace Capture
