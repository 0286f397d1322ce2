#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace Ocr {

/// How far apart two colours are: the largest difference of one channel.
inline int ColourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Ink is this much darker than the picture's ground.
constexpr int kInkContrast = 64;

/// The ink of a prepared picture (dark on light, its corner ground): what is clearly darker
/// than the ground. Pixels outside the picture are no ink.
struct SInk
{
    const QImage& grey;
    int nGround;

    explicit SInk(const QImage& picture) : grey(picture), nGround(picture.constScanLine(0)[0]) {}

    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < grey.width() && y < grey.height() &&
               grey.constScanLine(y)[x] + kInkContrast < nGround;
    }
    /// The longest run of ink on row y within [left, right].
    int Run(int left, int right, int y) const
    {
        int longest = 0, run = 0;
        for (int x = left; x <= right; ++x) {
            run = At(x, y) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }
    /// The share of [left, right] that is ink on row y.
    double Share(int left, int right, int y) const
    {
        if (right < left)
            return 0.0;
        int ink = 0;
        for (int x = left; x <= right; ++x)
            ink += At(x, y);
        return double(ink) / double(right - left + 1);
    }
    /// Whether rows [top, bottom] hold no ink between left and right.
    bool Blank(int left, int right, int top, int bottom) const
    {
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                if (At(x, y))
                    return false;
            }
        }
        return true;
    }
};

} // namespace Ocr
