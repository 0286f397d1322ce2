#include "control/WorkArea.h"

#include "platform/Screens.h"

#include <QScreen>
#include <QWidget>

namespace {

/// The number of pixels from first to last, both included, of a window's rectangle. A window
/// moved to a stored position near the int limit has its far edge wrapped around (Qt keeps
/// the edges in ints), so the count is taken modulo 2^32: QRect::width() would overflow.
qint64 Extent(int first, int last)
{
    return qint64(quint32(quint32(last) - quint32(first) + 1u));
}

} // namespace

bool FitRectIntoArea(QRect& rect, const QRect& area)
{
    // Edges as left/top inclusive and right/bottom exclusive, so that a rectangle of the
    // area's size fits exactly. In 64 bits: a stored position near the int limit plus a
    // width must not wrap.
    qint64 left = rect.x(), top = rect.y();
    qint64 right = left + Extent(rect.left(), rect.right());
    qint64 bottom = top + Extent(rect.top(), rect.bottom());
    const qint64 areaLeft = area.x(), areaTop = area.y();
    const qint64 areaRight = areaLeft + area.width(), areaBottom = areaTop + area.height();

    if (bottom - top > area.height())
        bottom = top + area.height();
    if (right - left > area.width())
        right = left + area.width();
    if (bottom > areaBottom) {
        top += areaBottom - bottom;
        bottom = areaBottom;
    }
    if (top < areaTop) {
        bottom += areaTop - top;
        top = areaTop;
    }
    if (right > areaRight) {
        left += areaRight - right;
        right = areaRight;
    }
    if (left < areaLeft) {
        right += areaLeft - left;
        left = areaLeft;
    }

    const QRect fitted(int(left), int(top), int(right - left), int(bottom - top));
    const bool changed = fitted != rect;
    rect = fitted;
    return changed;
}

QRect WorkAreaNear(const QRect& rect)
{
    QScreen* screen = Platform::ScreenNearest(rect);
    return screen ? screen->availableGeometry() : QRect();
}

void FitWindowIntoWorkArea(QWidget& window)
{
    QRect frame = window.frameGeometry();
    const QRect area = WorkAreaNear(frame);
    if (area.isEmpty() || !FitRectIntoArea(frame, area))
        return;
    // The client area keeps its place inside the frame.
    const QRect client = window.geometry();
    const QRect old = window.frameGeometry();
    const qint64 oldWidth = Extent(old.left(), old.right());
    const qint64 oldHeight = Extent(old.top(), old.bottom());
    const qint64 dw = oldWidth - Extent(client.left(), client.right());
    const qint64 dh = oldHeight - Extent(client.top(), client.bottom());
    window.move(frame.topLeft());
    if (frame.width() != oldWidth || frame.height() != oldHeight)
        window.resize(int(frame.width() - dw), int(frame.height() - dh));
}
