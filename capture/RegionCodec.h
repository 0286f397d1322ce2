#pragma once

#include <QRect>

#include <cstdint>

/// How a region travels in a capture message: wParam holds top (high word) and left
/// (low word), lParam height (high word) and width (low word), each cut to 16 bits.
namespace Capture {

struct CRegionParams
{
    std::uint32_t wParam;
    std::uint32_t lParam;
};

CRegionParams PackRegion(int left, int top, int width, int height);
/// The region as left, top, width, height; each half read as an unsigned 16-bit number.
QRect UnpackRegion(std::uint32_t wParam, std::uint32_t lParam);

} // namespace Capture
