/*
 * Hands out the event types of the capture messages; each is registered with Qt on the first call
 * and kept in a static, so later calls return the same number.
 */
#include "capture/CaptureEvents.h"

namespace Capture {

QEvent::Type CaptureDoneType()
{
    // The number passed in is only a hint: Qt picks another free one if it is taken.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 1));
    return type;
}

QEvent::Type CaptureRegionType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 2));
    return type;
}

QEvent::Type CaptureRestType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 3));
    return type;
}

QEvent::Type CaptureMovedType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 4));
    return type;
}

} // namespace Capture
