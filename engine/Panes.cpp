#include "engine/Panes.h"

#include "engine/Ink.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Ocr {

namespace {

// Grounds this far apart in some channel are two panes' (a dark pane beside a light one, a
// grey sidebar beside a white page); a gutter or a sorted column is shaded by a few levels.
constexpr int kPaneContrast = 48;
// Pixels within this many levels per channel are one flat ground.
constexpr int kFlat = 8;
// The boundary holds on this share of the rows: a window's frame may run above and below
// the panes, a line of text up to the boundary here and there; a selected row or a shaded
// table row covers a small share.
constexpr double kMinBoundaryShare = 0.75;
// A pane is at least this wide, in pixels and as a share of the picture: a scroll bar or a
// gutter of line numbers is narrower.
constexpr int kMinPaneWidth = 64;
constexpr double kMinPaneShare = 0.15;
// A separator line between two panes may stand between their grounds.
constexpr int kSeparator = 2;
// ... which run flat for at least this many pixels on either side of it.
constexpr int kGroundRun = 4;
// Rows looked at: every row up to this many, then evenly spread.
constexpr int kMaxRows = 400;

/// How many of the rows show a boundary at column x: flat ground on each side of a seam at
/// most kSeparator wide, the two grounds clearly apart; and the grounds' brightness on each
/// side, summed over those rows.
int BoundaryRows(const QImage& rgb, const std::vector<int>& rows, int x, qint64* left,
                 qint64* right)
{
    int count = 0;
    *left = *right = 0;
    for (const int y : rows) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const QRgb l = line[x - 1];
        const QRgb r = line[x + kSeparator];
        // Each ground runs flat for a stretch: a grid line drawn two pixels wide (a table at
        // twice the scale) is no pane's ground.
        bool flat = true;
        for (int i = 1; flat && i < kGroundRun; ++i) {
            flat = ColourDistance(l, line[x - 1 - i]) <= kFlat &&
                   ColourDistance(r, line[x + kSeparator + i]) <= kFlat;
        }
        if (flat && ColourDistance(l, r) >= kPaneContrast) {
            ++count;
            *left += qGray(l);
            *right += qGray(r);
        }
    }
    return count;
}

} // namespace

QList<int> FindPaneStarts(const QImage& picture)
{
    QList<int> starts;
    const int width = picture.width(), height = picture.height();
    const int minPane = std::max(kMinPaneWidth, int(kMinPaneShare * width));
    if (height < 8 || width < 2 * minPane)
        return starts;
    // The rows looked at, converted one by one: a large picture is not copied whole.
    const int step = std::max(1, height / kMaxRows);
    const int sampled = (height + step - 1) / step;
    QImage rgb(width, sampled, QImage::Format_RGB32);
    if (rgb.isNull())
        return starts;
    std::vector<int> rows;
    for (int row = 0; row < sampled; ++row) {
        const QImage line =
            picture.copy(0, row * step, width, 1).convertToFormat(QImage::Format_RGB32);
        std::memcpy(rgb.scanLine(row), line.constScanLine(0), size_t(width) * sizeof(QRgb));
        rows.push_back(row);
    }
    const int needed = int(kMinBoundaryShare * double(rows.size()));
    for (int x = std::max(minPane, kGroundRun);
         x <= width - minPane && x + kSeparator + kGroundRun <= width;) {
        qint64 left = 0, right = 0;
        const int count = BoundaryRows(rgb, rows, x, &left, &right);
        // The sides must keep their grounds down the whole height: the mean brightness of
        // each side differs as much as the grounds do.
        if (count >= needed && std::abs(left - right) >= qint64(kPaneContrast) * count &&
            (starts.isEmpty() || x - starts.constLast() >= minPane)) {
            starts.append(x + 1); // within the seam
            x += minPane;
            continue;
        }
        ++x;
    }
    return starts;
}

} // namespace Ocr
