#include "engine/ColourLayer.h"

#include "engine/Blobs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace Ocr {

namespace {

// Levels within this many of the lightest (darkest) of the page count as its lightest
// (darkest) colour: a white caption's anti-aliased inner edge, a yellow subtitle's.
constexpr int kExtremeSpan = 28;
// The share of the pixels that sets the lightest level: captions cover a few per cent of
// a picture, a photograph's highlights (a glint, a white petal) fewer.
constexpr double kExtremeShare = 0.005;
// How far a letter's pixel may lie from the letters' colour, in each channel.
constexpr int kColourSpan = 48;
// Letters cover this share of a picture at most and at least; more is a sky or a wall.
constexpr double kMinLetterShare = 0.002;
constexpr double kMaxLetterShare = 0.35;

/// Clears the ink of a black-on-white layer that stands alone: a letter has neighbours on
/// its line (the next letter, the dot of an "i" above it, a full stop beside it), a glint
/// or a white petal of the photograph mostly has none, and would be read as "\", "_", "£".
void KeepLettersInLines(QImage& layer)
{
    const int width = layer.width(), height = layer.height();
    std::vector<uchar> mask(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* row = layer.constScanLine(y);
        for (int x = 0; x < width; ++x)
            mask[size_t(y) * size_t(width) + size_t(x)] = row[x] == 0;
    }
    const CBlobs blobs(mask, width, height);
    const std::vector<SBlob>& boxes = blobs.Blobs();
    // Neighbours: side by side within the taller one's height, sharing half the height of
    // the shorter one.
    std::vector<int> neighbours(boxes.size(), 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const SBlob& a = boxes[i];
            const SBlob& b = boxes[j];
            const int reach = std::max(a.Height(), b.Height());
            const int gap = std::max(a.nLeft, b.nLeft) - std::min(a.nRight, b.nRight) - 1;
            const int overlap = std::min(a.nBottom, b.nBottom) - std::max(a.nTop, b.nTop) + 1;
            if (gap <= reach && 2 * overlap >= std::min(a.Height(), b.Height())) {
                ++neighbours[i];
                ++neighbours[j];
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        uchar* row = layer.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int id = blobs.At(x, y);
            // Letters of a line are below half the picture's height.
            if (id >= 0 && (neighbours[size_t(id)] == 0 || boxes[size_t(id)].Height() > height / 2))
                row[x] = 255;
        }
    }
}

} // namespace

QImage ExtremeColourLayer(const QImage& rgb, bool bright)
{
    const QImage grey = rgb.convertToFormat(QImage::Format_Grayscale8);
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    const qint64 pixels = qint64(grey.width()) * grey.height();
    const auto wanted = qint64(double(pixels) * kExtremeShare);
    qint64 seen = 0;
    int level = bright ? 255 : 0;
    for (; bright ? level > 0 : level < 255; level += bright ? -1 : 1) {
        seen += histogram[size_t(level)];
        if (seen > wanted)
            break;
    }
    // White letters are light, dark ones dark: a middle grey is no caption's colour.
    if (bright ? level < 160 : level > 95)
        return {};
    const auto extreme = [&](uchar value) {
        return bright ? value + kExtremeSpan >= level : value <= level + kExtremeSpan;
    };
    // The colour most of those pixels have, in bins of 32 levels a channel.
    std::vector<qint64> bins(512, 0);
    const auto bin = [](QRgb c) {
        return (qRed(c) >> 5) * 64 + (qGreen(c) >> 5) * 8 + (qBlue(c) >> 5);
    };
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* g = grey.constScanLine(y);
        const auto* c = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            if (extreme(g[x]))
                ++bins[size_t(bin(c[x]))];
        }
    }
    const int mode = int(std::max_element(bins.begin(), bins.end()) - bins.begin());
    const QColor centre((mode / 64) * 32 + 16, (mode / 8 % 8) * 32 + 16, (mode % 8) * 32 + 16);
    QImage layer(grey.size(), QImage::Format_Grayscale8);
    qint64 ink = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* g = grey.constScanLine(y);
        const auto* c = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* to = layer.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            const bool letter = extreme(g[x]) &&
                                std::abs(qRed(c[x]) - centre.red()) <= kColourSpan &&
                                std::abs(qGreen(c[x]) - centre.green()) <= kColourSpan &&
                                std::abs(qBlue(c[x]) - centre.blue()) <= kColourSpan;
            to[x] = letter ? 0 : 255;
            ink += letter;
        }
    }
    const double share = double(ink) / double(std::max<qint64>(1, pixels));
    if (share < kMinLetterShare || share > kMaxLetterShare)
        return {};
    KeepLettersInLines(layer);
    return layer;
}

} // namespace Ocr
