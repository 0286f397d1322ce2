#include "control/WorkArea.h"

#include "platform/Screens.h"

#include <QScreen>
#include <QWidget>

bool FitRectIntoArea(QRect& rect, const QRect& area)
{
    // Edges as left/top inclusive and right/bottom exclusive, so that a rectangle of the
    // area's size fits exactly. In 64 bits: a stored position near the int limit plus a
    // width must not wrap.
    qint64 left = rect.x(), top = rect.y();
    qint64 right = left + rect.width(), bottom = top + rect.height();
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
    const int dw = old.width() - client.width(), dh = old.height() - client.height();
    window.move(frame.topLeft());
    if (frame.size() != old.size())
        window.resize(frame.width() - dw, frame.height() - dh);
}
