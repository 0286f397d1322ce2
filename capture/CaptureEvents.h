#pragma once

#include <QEvent>

#include <cstdint>

/// The two private messages from the selection overlay (and the foreground-window
/// timer) to the main dialog. Both are posted, never sent.
namespace Capture {

/// The selection ended without a region (Enter, Esc, focus loss, cancel).
QEvent::Type CaptureDoneType();
/// A region was chosen; it travels packed as in RegionCodec.h.
QEvent::Type CaptureRegionType();
/// The pointer rests with the button held: the region it would give now, packed. A head
/// start for the recognition, never a choice.
QEvent::Type CaptureRestType();
/// The pointer moved on after a rest: the region reported with it is no longer wanted.
QEvent::Type CaptureMovedType();

class CCaptureDoneEvent final : public QEvent
{
public:
    CCaptureDoneEvent() : QEvent(CaptureDoneType()) {}
};

class CCaptureMovedEvent final : public QEvent
{
public:
    CCaptureMovedEvent() : QEvent(CaptureMovedType()) {}
};

class CCaptureRegionEvent final : public QEvent
{
public:
    CCaptureRegionEvent(std::uint32_t wParam, std::uint32_t lParam, Type type = CaptureRegionType())
        : QEvent(type), m_wParam(wParam), m_lParam(lParam)
    {
    }
    std::uint32_t WParam() const { return m_wParam; }
    std::uint32_t LParam() const { return m_lParam; }

private:
    std::uint32_t m_wParam;
    std::uint32_t m_lParam;
};

} // namespace Capture
