/*
 * Packs a region's four numbers into two 32-bit values and takes them apart again.
 */
#include "capture/RegionCodec.h"

namespace Capture {
namespace {

std::uint32_t MakeLong(int low, int high)
{
    // The masks keep a negative number out of the other half: -1 becomes 0xFFFF and is unpacked as
    // 65535.
    return (static_cast<std::uint32_t>(high) & 0xFFFFu) << 16 |
           (static_cast<std::uint32_t>(low) & 0xFFFFu);
}

int LowWord(std::uint32_t value)
{
    return static_cast<int>(value & 0xFFFFu);
}
int HighWord(std::uint32_t value)
{
    return static_cast<int>(value >> 16);
}

} // namespace

CRegionParams PackRegion(int left, int top, int width, int height)
{
    return {MakeLong(left, top), MakeLong(width, height)};
}

QRect UnpackRegion(std::uint32_t wParam, std::uint32_t lParam)
{
    return QRect(LowWord(wParam), HighWord(wParam), LowWord(lParam), HighWord(lParam));
}

} // namespace Capture
