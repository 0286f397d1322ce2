#include "engine/Strips.h"

#include "engine/ImagePreparation.h"

#include <algorithm>
#include <vector>

namespace Ocr {

namespace {

/// The pixels of each row darker than the split between ink and ground.
std::vector<qint64> InkOfRows(const QImage& grey)
{
    int threshold = 127;
    CImagePreparation::IsDarkBackground(grey, nullptr, &threshold);
    std::vector<qint64> ink(size_t(grey.height()), 0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        qint64 count = 0;
        for (int x = 0; x < grey.width(); ++x)
            count += row[x] <= threshold;
        ink[size_t(y)] = count;
    }
    return ink;
}

/// Where the strip from top ends, in [from, to): the middle of the widest blank run there
/// (the lower one of equals, for fewer strips), else the row with the least ink.
int CutBetween(const std::vector<qint64>& ink, int from, int to)
{
    int bestCut = -1, bestRun = 0;
    for (int y = from; y < to;) {
        if (ink[size_t(y)] != 0) {
            ++y;
            continue;
        }
        const int begin = y;
        while (y < to && ink[size_t(y)] == 0)
            ++y;
        if (y - begin >= bestRun) {
            bestRun = y - begin;
            bestCut = (begin + y) / 2;
        }
    }
    if (bestCut >= 0)
        return bestCut;
    int least = from;
    for (int y = from; y < to; ++y) {
        if (ink[size_t(y)] <= ink[size_t(least)])
            least = y;
    }
    return least;
}

} // namespace

QList<SStrip> CutIntoStrips(const QImage& grey, qint64 maxPixels)
{
    const int height = grey.height();
    if (grey.isNull() || qint64(grey.width()) * height <= maxPixels)
        return {{0, height}};
    // A picture wider than the budget still gets strips of one row, not of none.
    const int maxRows = int(std::clamp<qint64>(maxPixels / grey.width(), 1, height));
    const std::vector<qint64> ink = InkOfRows(grey);
    QList<SStrip> strips;
    int top = 0;
    while (height - top > maxRows) {
        const int from = top + std::max(1, maxRows / 2);
        const int to = top + maxRows;
        const int cut = from < to ? CutBetween(ink, from, to) : to;
        strips.append({top, cut - top});
        top = cut;
    }
    strips.append({top, height - top});
    return strips;
}

} // namespace Ocr
