#include "engine/InkMap.h"

#include "engine/FrameRemoval.h"
#include "engine/Ink.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Ocr {

namespace {

// Colours within this many levels per channel are one flat ground (dithering, slight
// gradients of buttons and bars).
constexpr int kFlatTolerance = 6;
// A JPEG-compressed screenshot (a video call, a shared picture) has ringing of up to a
// dozen levels all over its flat grounds; its grounds are flat within this many.
constexpr int kNoisyFlatTolerance = 16;
// Neighbours that differ by more than kFlatTolerance and at most kNoisyFlatTolerance: on a
// rendered screen they are anti-aliased letter edges, 1-3 % of the neighbours that differ
// that little at all (gradients change by a level or two per pixel); in a JPEG at quality
// 50-70 8-20 %.
constexpr double kNoisyShare = 0.06;
// A JPEG of a screen keeps equal neighbours over a quarter of its pixels or more; a
// photograph has a tenth or fewer, and its few flat patches are better left strict.
constexpr double kMinEqualShare = 0.2;
// And its flat grounds are grainy: a tenth of its neighbours or more differ by one to six
// levels (JPEG at quality 50-70: 12-18 %). A rendered screen, also one scaled for a HiDPI
// output, whose smoothed letter edges can look like ringing, has a few per cent.
constexpr double kMinGrainShare = 0.1;
// Tiles of this side are judged apart; one whose neighbours are equal less often than this
// holds more than a flat ground.
constexpr int kTile = 32;
constexpr double kBusyTileEqualShare = 0.9;
// A ground whose ink lies closer than this is not stretched further: what little differs
// from it is noise, not text.
constexpr int kMinContrast = 64;
// Less of the picture than this flat, and the ground is guesswork.
constexpr double kMinGroundShare = 0.2;
// In a JPEG, a pixel this close to its nearest ground takes the ground within this reach
// that its colour is nearest to, where that is nearer by this many levels: the smeared
// edge of a button's fill is its fill's.
constexpr int kOwnGroundReach = 4;
constexpr int kOwnGroundMargin = 16;
// Chamfer steps of the nearest-ground search.
constexpr int kStraight = 3, kDiagonal = 4;
// Not yet reached by any ground.
constexpr int kFar = INT_MAX / 2;

/// The opaque picture's pixels by position; the per-pixel tables below are indexed row by row
/// the same way.
struct SPixels
{
    const uchar* bits;
    qsizetype stride;
    int width, height;

    /// Neighbours this close in every channel belong to one flat ground.
    int nTolerance = kFlatTolerance;

    QRgb At(int x, int y) const { return reinterpret_cast<const QRgb*>(bits + y * stride)[x]; }
    size_t Index(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
    size_t Count() const { return size_t(width) * size_t(height); }
    bool Inside(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
};

/// Each pixel's ground colour and its chamfer distance from that ground: 0 where the pixel
/// is ground itself, kFar where no ground has reached it yet.
struct SGround
{
    std::vector<QRgb> colour;
    std::vector<int> distance;

    bool IsGround(size_t i) const { return distance[i] == 0; }
};

/// A summed-area table ((width + 1) x (height + 1)) over whether a pixel and one of its right
/// and lower neighbours differ by more than the picture's tolerance.
class CAreaSum
{
public:
    CAreaSum(int width, int height)
        : m_nStride(size_t(width) + 1), m_sums(m_nStride * (size_t(height) + 1), 0)
    {
    }
    int& operator()(int x, int y) { return m_sums[size_t(y) * m_nStride + size_t(x)]; }
    /// Sets (x + 1, y + 1) from the flag of pixel (x, y), in row order.
    void Add(int x, int y, bool flag)
    {
        (*this)(x + 1, y + 1) = int(flag) + (*this)(x, y + 1) + (*this)(x + 1, y) - (*this)(x, y);
    }
    /// The sum over pixels x0 .. x1 - 1 by y0 .. y1 - 1.
    int Over(int x0, int y0, int x1, int y1)
    {
        return (*this)(x1, y1) - (*this)(x0, y1) - (*this)(x1, y0) + (*this)(x0, y0);
    }

private:
    size_t m_nStride;
    std::vector<int> m_sums;
};

/// Counts of neighbour pairs by how much they differ.
struct SPairCounts
{
    qint64 equal = 0, grain = 0, close = 0, noisy = 0, pairs = 0;

    void Add(int d)
    {
        ++pairs;
        equal += d == 0;
        grain += d > 0 && d <= kFlatTolerance;
        close += d <= kNoisyFlatTolerance;
        noisy += d > kFlatTolerance && d <= kNoisyFlatTolerance;
    }
    void Add(const SPairCounts& other)
    {
        equal += other.equal;
        grain += other.grain;
        close += other.close;
        noisy += other.noisy;
        pairs += other.pairs;
    }
    bool LookLikeJpeg() const
    {
        return close > 0 && double(noisy) >= kNoisyShare * double(close) &&
               double(equal) >= kMinEqualShare * double(pairs) &&
               double(grain) >= kMinGrainShare * double(pairs);
    }
};

/// Takes the picture, gives how close neighbours must be to count as one ground: wider for a
/// picture whose grounds are noisy the way JPEG makes them. A picture mostly of one white
/// ground (a dialog with a coloured button) is judged by its tiles that hold more than that
/// ground: there the JPEG's grain shows.
int FlatTolerance(const SPixels& px)
{
    const int columns = (px.width + kTile - 1) / kTile, rows = (px.height + kTile - 1) / kTile;
    std::vector<SPairCounts> tiles(size_t(columns) * size_t(rows));
    SPairCounts all;
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x + 1 < px.width; ++x)
            tiles[size_t(y / kTile) * size_t(columns) + size_t(x / kTile)].Add(
                ColourDistance(px.At(x, y), px.At(x + 1, y)));
    }
    SPairCounts busy;
    for (const SPairCounts& tile : tiles) {
        all.Add(tile);
        if (double(tile.equal) < kBusyTileEqualShare * double(tile.pairs))
            busy.Add(tile);
    }
    const bool jpeg = all.LookLikeJpeg() || (busy.pairs > 0 && busy.LookLikeJpeg());
    return jpeg ? kNoisyFlatTolerance : kFlatTolerance;
}

/// Takes the picture, gives where it is not flat: a pixel that differs from its right or
/// lower neighbour counts 1.
CAreaSum RoughnessSums(const SPixels& px)
{
    CAreaSum rough(px.width, px.height);
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            const QRgb c = px.At(x, y);
            const bool flat =
                (x + 1 == px.width || ColourDistance(c, px.At(x + 1, y)) <= px.nTolerance) &&
                (y + 1 == px.height || ColourDistance(c, px.At(x, y + 1)) <= px.nTolerance);
            rough.Add(x, y, !flat);
        }
    }
    return rough;
}

/// Takes the roughness sums, makes every pixel inside a flat w x h rectangle ground of its
/// own colour; gives how many pixels became ground. Each flag compares a pixel with its
/// right and lower neighbours, so w - 1 by h - 1 clear flags make the rectangle; the pixels
/// compared both ways are the ones marked.
qint64 MarkFlat(const SPixels& px, CAreaSum& rough, int w, int h, SGround& ground)
{
    const int width = px.width, height = px.height;
    const int fw = std::max(1, std::min(w, width) - 1), fh = std::max(1, std::min(h, height) - 1);
    // corners(x + 1, y + 1): how many flat rectangles start at or above and left of (x, y).
    CAreaSum corners(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int x1 = x + fw, y1 = y + fh;
            corners.Add(x, y, x1 <= width && y1 <= height && rough.Over(x, y, x1, y1) == 0);
        }
    }
    qint64 marked = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int x0 = std::max(0, x - fw + 1), y0 = std::max(0, y - fh + 1);
            const size_t i = px.Index(x, y);
            if (ground.distance[i] != 0 && corners.Over(x0, y0, x + 1, y + 1) > 0) {
                ground.colour[i] = px.At(x, y);
                ground.distance[i] = 0;
                ++marked;
            }
        }
    }
    return marked;
}

/// Takes the ground pixels, gives back to non-ground every patch of one ground colour whose
/// extent is below minExtent in both directions; returns how many pixels it gave back.
/// Such a patch is the inside of a thick letter (a bold heading) or a counter, not a ground:
/// it must not hollow out the letter around it.
qint64 DropSmallPatches(const SPixels& px, int minExtent, SGround& ground)
{
    qint64 dropped = 0;
    std::vector<int> stack;
    std::vector<int> patch;
    std::vector<uchar> seen(px.Count(), 0);
    for (size_t start = 0; start < px.Count(); ++start) {
        if (!ground.IsGround(start) || seen[start])
            continue;
        int left = px.width, right = -1, top = px.height, bottom = -1;
        patch.clear();
        stack.assign(1, int(start));
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            patch.push_back(i);
            const int x = i % px.width, y = i / px.width;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            const QRgb colour = ground.colour[size_t(i)];
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : neighbours) {
                if (!px.Inside(nx, ny))
                    continue;
                const size_t j = px.Index(nx, ny);
                if (ground.IsGround(j) && !seen[j] &&
                    ColourDistance(ground.colour[j], colour) <= px.nTolerance) {
                    seen[j] = 1;
                    stack.push_back(int(j));
                }
            }
        }
        if (std::max(right - left + 1, bottom - top + 1) < minExtent) {
            for (const int i : patch)
                ground.distance[size_t(i)] = kFar;
            dropped += qint64(patch.size());
        }
    }
    return dropped;
}

constexpr uchar kAcross = 1, kDown = 2;

/// Takes the ground, gives the rule candidates: non-ground pixels in a straight run of one
/// colour at least minRun long, flagged kAcross and/or kDown by the run's direction
/// (rule); and every pixel of such a run that holds no ground at all, a drawn line rather
/// than a strip of ground colour squeezed between two widgets (drawn).
void FindRuns(const SPixels& px, const SGround& ground, int minRun, std::vector<uchar>& rule,
              std::vector<uchar>& drawn)
{
    const std::vector<int>& distance = ground.distance;
    for (int y = 0; y < px.height; ++y) {
        for (int begin = 0; begin < px.width;) {
            int end = begin + 1;
            bool line = distance[px.Index(begin, y)] != 0;
            while (end < px.width &&
                   ColourDistance(px.At(end, y), px.At(begin, y)) <= px.nTolerance)
                line = distance[px.Index(end++, y)] != 0 && line;
            for (int x = begin; end - begin >= minRun && x < end; ++x) {
                rule[px.Index(x, y)] |= distance[px.Index(x, y)] != 0 ? kAcross : 0;
                drawn[px.Index(x, y)] |= uchar(line);
            }
            begin = end;
        }
    }
    for (int x = 0; x < px.width; ++x) {
        for (int begin = 0; begin < px.height;) {
            int end = begin + 1;
            bool line = distance[px.Index(x, begin)] != 0;
            while (end < px.height &&
                   ColourDistance(px.At(x, end), px.At(x, begin)) <= px.nTolerance)
                line = distance[px.Index(x, end++)] != 0 && line;
            for (int y = begin; end - begin >= minRun && y < end; ++y) {
                rule[px.Index(x, y)] |= distance[px.Index(x, y)] != 0 ? kDown : 0;
                drawn[px.Index(x, y)] |= uchar(line);
            }
            begin = end;
        }
    }
}

/// Takes the run flags of FindRuns, gives 1 for a rule and 0 for anything else: a run
/// counts only where it is at most thin pixels thick across its direction. A letter's stem
/// as long is thicker than a rule.
void KeepThinRuns(const SPixels& px, int thin, std::vector<uchar>& rule)
{
    std::vector<uchar> thick(px.Count(), 0);
    for (int x = 0; x < px.width; ++x) {
        for (int begin = 0; begin < px.height;) {
            int end = begin;
            while (end < px.height && (rule[px.Index(x, end)] & kAcross))
                ++end;
            if (end - begin > thin)
                for (int y = begin; y < end; ++y)
                    thick[px.Index(x, y)] |= kAcross;
            begin = std::max(end, begin + 1);
        }
    }
    for (int y = 0; y < px.height; ++y) {
        for (int begin = 0; begin < px.width;) {
            int end = begin;
            while (end < px.width && (rule[px.Index(end, y)] & kDown))
                ++end;
            if (end - begin > thin)
                for (int x = begin; x < end; ++x)
                    thick[px.Index(x, y)] |= kDown;
            begin = std::max(end, begin + 1);
        }
    }
    for (size_t i = 0; i < px.Count(); ++i)
        rule[i] = (rule[i] & ~thick[i]) != 0;
}

/// Takes the ground pixels, gives every other pixel the colour of the ground nearest to it
/// and its distance: two chamfer passes carry the ground colour along with the distance.
void SpreadNearestGround(const SPixels& px, SGround& ground)
{
    auto relax = [&](size_t i, int x, int y, int dx, int dy, int step) {
        const int nx = x + dx, ny = y + dy;
        if (!px.Inside(nx, ny))
            return;
        const size_t j = px.Index(nx, ny);
        if (ground.distance[j] + step < ground.distance[i]) {
            ground.distance[i] = ground.distance[j] + step;
            ground.colour[i] = ground.colour[j];
        }
    };
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            const size_t i = px.Index(x, y);
            if (ground.IsGround(i))
                continue;
            relax(i, x, y, -1, 0, kStraight);
            relax(i, x, y, -1, -1, kDiagonal);
            relax(i, x, y, 0, -1, kStraight);
            relax(i, x, y, 1, -1, kDiagonal);
        }
    }
    for (int y = px.height - 1; y >= 0; --y) {
        for (int x = px.width - 1; x >= 0; --x) {
            const size_t i = px.Index(x, y);
            if (ground.IsGround(i))
                continue;
            relax(i, x, y, 1, 0, kStraight);
            relax(i, x, y, 1, 1, kDiagonal);
            relax(i, x, y, 0, 1, kStraight);
            relax(i, x, y, -1, 1, kDiagonal);
        }
    }
}

/// Takes the spread ground colours, gives each non-ground pixel the colour of the nearest
/// ground on its own row where the row has any. Within a text line the ground beside the
/// letters tells more than the ground just above or below them, which may be the next row's
/// highlight.
void PreferGroundOnSameRow(const SPixels& px, SGround& ground)
{
    std::vector<int> seedBefore(static_cast<size_t>(px.width));
    for (int y = 0; y < px.height; ++y) {
        int last = -1;
        for (int x = 0; x < px.width; ++x) {
            if (ground.IsGround(px.Index(x, y)))
                last = x;
            seedBefore[size_t(x)] = last;
        }
        int next = -1;
        for (int x = px.width - 1; x >= 0; --x) {
            const size_t i = px.Index(x, y);
            if (ground.IsGround(i)) {
                next = x;
                continue;
            }
            const int before = seedBefore[size_t(x)];
            if (before < 0 && next < 0)
                continue;
            const bool takeBefore = next < 0 || (before >= 0 && x - before <= next - x);
            ground.colour[i] = ground.colour[px.Index(takeBefore ? before : next, y)];
        }
    }
}

/// Takes the spread ground colours of a JPEG picture, gives each non-ground pixel close to
/// its ground the colour of the ground within reach that its own colour is nearest to, where
/// that is clearly nearer than its nearest ground's: JPEG smears the edge of a coloured
/// button or bar over a few pixels that no flat square holds, and taken for the ground
/// beyond the edge they would be read as "[" and "L" beside the button's text.
void PreferGroundOfOwnColour(const SPixels& px, SGround& ground)
{
    const int reach = kOwnGroundReach, margin = kOwnGroundMargin;
    std::vector<QRgb> chosen(ground.colour);
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            const size_t i = px.Index(x, y);
            if (ground.IsGround(i) || ground.distance[i] > reach * kStraight)
                continue;
            const QRgb colour = px.At(x, y);
            const int nearest = ColourDistance(colour, ground.colour[i]);
            int best = nearest;
            for (int ny = std::max(0, y - reach); ny <= std::min(px.height - 1, y + reach); ++ny) {
                for (int nx = std::max(0, x - reach); nx <= std::min(px.width - 1, x + reach);
                     ++nx) {
                    const size_t j = px.Index(nx, ny);
                    if (!ground.IsGround(j))
                        continue;
                    if (const int d = ColourDistance(colour, ground.colour[j]); d < best) {
                        best = d;
                        chosen[i] = ground.colour[j];
                    }
                }
            }
            if (best + margin > nearest)
                chosen[i] = ground.colour[i];
        }
    }
    ground.colour.swap(chosen);
}

/// Takes each pixel's ground colour and the rules, gives its ink: how far its colour lies
/// from its ground, 0 on a rule. inkedRow: whether a row holds any ink worth stretching.
std::vector<uchar> InkAgainstGround(const SPixels& px, const SGround& ground,
                                    const std::vector<uchar>& rule, std::vector<bool>& inkedRow)
{
    std::vector<uchar> ink(px.Count());
    inkedRow.assign(size_t(px.height), false);
    for (int y = 0; y < px.height; ++y) {
        for (int x = 0; x < px.width; ++x) {
            const size_t i = px.Index(x, y);
            ink[i] = rule[i] ? 0 : uchar(ColourDistance(px.At(x, y), ground.colour[i]));
            if (ink[i] >= kMinContrast / 2)
                inkedRow[size_t(y)] = true;
        }
    }
    return ink;
}

/// Takes the ink and ground colours, gives the grey picture: the strongest ink on each
/// ground colour within a band of text lines (consecutive inked rows) becomes black. White
/// on blue counts as much as black on white, and a greyed-out menu entry as much as the
/// entries above and below it. Grounds are told apart by brightness alone, coarsely: a
/// bar's gradient is one ground.
QImage StretchPerGround(const SPixels& px, const SGround& ground, const std::vector<uchar>& ink,
                        const std::vector<bool>& inkedRow)
{
    auto key = [](QRgb colour) { return size_t(qGray(colour) >> 5); };
    QImage grey(px.width, px.height, QImage::Format_Grayscale8);
    std::vector<int> strongest(8, 0);
    std::vector<size_t> used;
    for (int top = 0; top < px.height;) {
        int bottom = top + 1;
        while (inkedRow[size_t(top)] && bottom < px.height && inkedRow[size_t(bottom)])
            ++bottom;
        for (size_t i = px.Index(0, top); i < px.Index(0, bottom); ++i) {
            int& strong = strongest[key(ground.colour[i])];
            if (strong == 0)
                used.push_back(key(ground.colour[i]));
            strong = std::max(strong, int(ink[i]));
        }
        for (int y = top; y < bottom; ++y) {
            uchar* out = grey.scanLine(y);
            for (int x = 0; x < px.width; ++x) {
                const size_t i = px.Index(x, y);
                const int contrast = std::max(strongest[key(ground.colour[i])], kMinContrast);
                out[x] = uchar(255 - std::min(255, int(ink[i]) * 255 / contrast));
            }
        }
        for (const size_t k : used)
            strongest[k] = 0;
        used.clear();
        top = bottom;
    }
    return grey;
}

} // namespace

QImage CInkMap::Build(const QImage& image) const
{
    const QImage rgb = OpaqueOnWhite(image);
    SPixels px{rgb.constBits(), rgb.bytesPerLine(), rgb.width(), rgb.height()};
    if (px.width == 0 || px.height == 0)
        return {};
    px.nTolerance = FlatTolerance(px);
    const size_t count = px.Count();

    // Ground: flat squares of one colour larger than any letter's stroke. Counters of
    // letters qualify too, which is right: they show the ground. Narrow margins (a text
    // pane's edge, the strip above a highlighted row's text) are ground too when they are
    // longer than any letter.
    const int side = std::max(2, std::min({m_nStroke, px.width, px.height}));
    const int narrow = side / 2 + 1;
    SGround ground{std::vector<QRgb>(count), std::vector<int>(count, kFar)};
    CAreaSum rough = RoughnessSums(px);
    qint64 groundPixels = MarkFlat(px, rough, side, side, ground);
    groundPixels += MarkFlat(px, rough, narrow, m_nMinRun, ground);
    groundPixels += MarkFlat(px, rough, m_nMinRun, narrow, ground);
    groundPixels -= DropSmallPatches(px, std::min({m_nMinRun, px.width, px.height}), ground);
    if (double(groundPixels) < kMinGroundShare * double(count))
        return {};

    // Rules: long thin runs of one colour (underlines, grid lines, frames, separators). They
    // are not text and would only be read as "|" and "_"; they become ground, but lend
    // their colour to no neighbour.
    std::vector<uchar> rule(count, 0), drawn(count, 0);
    FindRuns(px, ground, m_nMinRun, rule, drawn);
    KeepThinRuns(px, std::max(2, side / 2), rule);

    SpreadNearestGround(px, ground);
    PreferGroundOnSameRow(px, ground);
    if (px.nTolerance == kNoisyFlatTolerance)
        PreferGroundOfOwnColour(px, ground);
    std::vector<bool> inkedRow;
    const std::vector<uchar> ink = InkAgainstGround(px, ground, rule, inkedRow);
    QImage grey = StretchPerGround(px, ground, ink, inkedRow);

    // Frames, check boxes and the like: only drawn lines that stayed rules (see
    // CFrameRemoval).
    if (m_bRemoveFrames) {
        for (size_t i = 0; i < count; ++i)
            drawn[i] = drawn[i] && rule[i];
        CFrameRemoval(m_nStroke).Apply(grey, rgb, drawn);
    }
    return grey;
}

} // namespace Ocr
