#include "engine/InkMap.h"

#include "engine/FrameRemoval.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace Ocr {

namespace {

// Colours within this many levels per channel are one flat ground (dithering, slight
// gradients of buttons and bars).
constexpr int kFlatTolerance = 6;
// A ground whose ink lies closer than this is not stretched further: what little differs
// from it is noise, not text.
constexpr int kMinContrast = 64;
// Less of the picture than this flat, and the ground is guesswork.
constexpr double kMinGroundShare = 0.2;
// Chamfer steps of the nearest-ground search.
constexpr int kStraight = 3, kDiagonal = 4;

int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

QImage OpaqueOnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    // Converted first: an indexed picture's pixels may point past its colour table, which
    // the conversion reads as transparent and QPainter would read beyond the table.
    painter.drawImage(0, 0, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    painter.end();
    return flat;
}

QImage CInkMap::Build(const QImage& image) const
{
    const QImage rgb = OpaqueOnWhite(image);
    const int width = rgb.width(), height = rgb.height();
    if (width == 0 || height == 0)
        return {};
    const size_t count = size_t(width) * size_t(height);
    auto at = [width](int x, int y) { return size_t(y) * size_t(width) + size_t(x); };
    const uchar* bits = rgb.constBits();
    const qsizetype stride = rgb.bytesPerLine();
    auto pixel = [bits, stride](int x, int y) {
        return reinterpret_cast<const QRgb*>(bits + y * stride)[x];
    };

    // Ground: flat squares of one colour larger than any letter's stroke. Counters of
    // letters qualify too, which is right: they show the ground.
    const int side = std::max(2, std::min({m_nStroke, width, height}));
    std::vector<int> rough(size_t(width + 1) * size_t(height + 1), 0); // summed-area table
    auto sum = [&rough, width](int x, int y) -> int& {
        return rough[size_t(y) * size_t(width + 1) + size_t(x)];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb c = pixel(x, y);
            const bool flat = (x + 1 == width || Distance(c, pixel(x + 1, y)) <= kFlatTolerance) &&
                              (y + 1 == height || Distance(c, pixel(x, y + 1)) <= kFlatTolerance);
            sum(x + 1, y + 1) = int(!flat) + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
        }
    }
    std::vector<QRgb> ground(count);
    std::vector<int> distance(count, INT_MAX / 2);
    std::vector<uchar> rule(count, 0);
    qint64 groundPixels = 0;
    // Marks every pixel inside a flat w x h rectangle. Each flag compares a pixel with its
    // right and lower neighbours, so w - 1 by h - 1 clear flags make the rectangle; the
    // pixels compared both ways are the ones marked.
    std::vector<int> corners(rough.size(), 0);
    auto corner = [&corners, width](int x, int y) -> int& {
        return corners[size_t(y) * size_t(width + 1) + size_t(x)];
    };
    auto markFlat = [&](int w, int h) {
        const int fw = std::max(1, std::min(w, width) - 1),
                  fh = std::max(1, std::min(h, height) - 1);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int x1 = x + fw, y1 = y + fh;
                const bool isCorner = x1 <= width && y1 <= height &&
                                      sum(x1, y1) - sum(x, y1) - sum(x1, y) + sum(x, y) == 0;
                corner(x + 1, y + 1) =
                    int(isCorner) + corner(x, y + 1) + corner(x + 1, y) - corner(x, y);
            }
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int x0 = std::max(0, x - fw + 1), y0 = std::max(0, y - fh + 1);
                if (distance[at(x, y)] != 0 &&
                    corner(x + 1, y + 1) - corner(x0, y + 1) - corner(x + 1, y0) + corner(x0, y0) >
                        0) {
                    ground[at(x, y)] = pixel(x, y);
                    distance[at(x, y)] = 0;
                    ++groundPixels;
                }
            }
        }
    };
    markFlat(side, side);
    // Narrow margins (a text pane's edge, the strip above a highlighted row's text) are
    // ground too when they are longer than any letter.
    const int narrow = side / 2 + 1;
    markFlat(narrow, m_nMinRun);
    markFlat(m_nMinRun, narrow);

    // A patch of ground smaller than a rule's length in both directions is the inside of a
    // thick letter (a bold heading) or a counter, not a ground: it must not hollow out the
    // letter around it.
    std::vector<int> stack;
    std::vector<int> patch;
    std::vector<uchar> seen(count, 0);
    for (size_t start = 0; start < count; ++start) {
        if (distance[start] != 0 || seen[start])
            continue;
        int left = width, right = -1, top = height, bottom = -1;
        patch.clear();
        stack.assign(1, int(start));
        seen[start] = 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            patch.push_back(i);
            const int x = i % width, y = i / width;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            const QRgb colour = ground[size_t(i)];
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : neighbours) {
                if (nx < 0 || nx >= width || ny < 0 || ny >= height)
                    continue;
                const size_t j = at(nx, ny);
                if (distance[j] == 0 && !seen[j] && Distance(ground[j], colour) <= kFlatTolerance) {
                    seen[j] = 1;
                    stack.push_back(int(j));
                }
            }
        }
        const int extent = std::max(right - left + 1, bottom - top + 1);
        if (extent < std::min({m_nMinRun, width, height})) {
            for (const int i : patch)
                distance[size_t(i)] = INT_MAX / 2;
            groundPixels -= qint64(patch.size());
        }
    }
    if (double(groundPixels) < kMinGroundShare * double(count))
        return {};

    // Rules: long thin runs of one colour (underlines, grid lines, frames, separators). They
    // are not text and would only be read as "|" and "_"; they become ground, but lend
    // their colour to no neighbour. A letter's stem as long is thicker than a rule.
    // A run that holds no ground is a drawn line; one of ground colour that squeezes
    // between two widgets is as long and thin, but joins nothing (see CFrameRemoval).
    constexpr uchar kAcross = 1, kDown = 2;
    std::vector<uchar> drawn(count, 0);
    for (int y = 0; y < height; ++y) {
        for (int begin = 0; begin < width;) {
            int end = begin + 1;
            bool line = distance[at(begin, y)] != 0;
            while (end < width && Distance(pixel(end, y), pixel(begin, y)) <= kFlatTolerance)
                line = distance[at(end++, y)] != 0 && line;
            for (int x = begin; end - begin >= m_nMinRun && x < end; ++x) {
                rule[at(x, y)] |= distance[at(x, y)] != 0 ? kAcross : 0;
                drawn[at(x, y)] |= uchar(line);
            }
            begin = end;
        }
    }
    for (int x = 0; x < width; ++x) {
        for (int begin = 0; begin < height;) {
            int end = begin + 1;
            bool line = distance[at(x, begin)] != 0;
            while (end < height && Distance(pixel(x, end), pixel(x, begin)) <= kFlatTolerance)
                line = distance[at(x, end++)] != 0 && line;
            for (int y = begin; end - begin >= m_nMinRun && y < end; ++y) {
                rule[at(x, y)] |= distance[at(x, y)] != 0 ? kDown : 0;
                drawn[at(x, y)] |= uchar(line);
            }
            begin = end;
        }
    }
    const int thin = std::max(2, side / 2);
    std::vector<uchar> thick(count, 0);
    for (int x = 0; x < width; ++x) {
        for (int begin = 0; begin < height;) {
            int end = begin;
            while (end < height && (rule[at(x, end)] & kAcross))
                ++end;
            if (end - begin > thin)
                for (int y = begin; y < end; ++y)
                    thick[at(x, y)] |= kAcross;
            begin = std::max(end, begin + 1);
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int begin = 0; begin < width;) {
            int end = begin;
            while (end < width && (rule[at(end, y)] & kDown))
                ++end;
            if (end - begin > thin)
                for (int x = begin; x < end; ++x)
                    thick[at(x, y)] |= kDown;
            begin = std::max(end, begin + 1);
        }
    }
    for (size_t i = 0; i < count; ++i)
        rule[i] = (rule[i] & ~thick[i]) != 0;

    // Every other pixel takes the ground nearest to it: two chamfer passes carry the
    // ground colour along with the distance.
    auto relax = [&](size_t i, int x, int y, int dx, int dy, int step) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || nx >= width || ny < 0 || ny >= height)
            return;
        const size_t j = size_t(ny) * size_t(width) + size_t(nx);
        if (distance[j] + step < distance[i]) {
            distance[i] = distance[j] + step;
            ground[i] = ground[j];
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            if (distance[i] == 0)
                continue;
            relax(i, x, y, -1, 0, kStraight);
            relax(i, x, y, -1, -1, kDiagonal);
            relax(i, x, y, 0, -1, kStraight);
            relax(i, x, y, 1, -1, kDiagonal);
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = width - 1; x >= 0; --x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            if (distance[i] == 0)
                continue;
            relax(i, x, y, 1, 0, kStraight);
            relax(i, x, y, 1, 1, kDiagonal);
            relax(i, x, y, 0, 1, kStraight);
            relax(i, x, y, -1, 1, kDiagonal);
        }
    }

    // Within a text line the ground beside the letters tells more than the ground just
    // above or below them, which may be the next row's highlight: the nearest ground on
    // the same row wins where there is one.
    std::vector<int> seedBefore(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        int last = -1;
        for (int x = 0; x < width; ++x) {
            if (distance[at(x, y)] == 0)
                last = x;
            seedBefore[size_t(x)] = last;
        }
        int next = -1;
        for (int x = width - 1; x >= 0; --x) {
            const size_t i = at(x, y);
            if (distance[i] == 0) {
                next = x;
                continue;
            }
            const int before = seedBefore[size_t(x)];
            if (before < 0 && next < 0)
                continue;
            const bool takeBefore = next < 0 || (before >= 0 && x - before <= next - x);
            ground[i] = ground[at(takeBefore ? before : next, y)];
        }
    }

    // The strongest ink on each ground colour becomes black: white on blue counts as much
    // as black on white.
    // Grounds are told apart by brightness alone, coarsely: a bar's gradient is one ground.
    auto key = [](QRgb colour) { return size_t(qGray(colour) >> 5); };
    std::vector<uchar> ink(count);
    std::vector<bool> inkedRow(size_t(height), false);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(bits + y * stride);
        for (int x = 0; x < width; ++x) {
            const size_t i = at(x, y);
            ink[i] = rule[i] ? 0 : uchar(Distance(row[x], ground[i]));
            if (ink[i] >= kMinContrast / 2)
                inkedRow[size_t(y)] = true;
        }
    }

    // The strongest ink on each ground colour within a band of text lines becomes black:
    // white on blue counts as much as black on white, and a greyed-out menu entry as much
    // as the entries above and below it.
    QImage grey(width, height, QImage::Format_Grayscale8);
    std::vector<int> strongest(8, 0);
    std::vector<size_t> used;
    for (int top = 0; top < height;) {
        int bottom = top + 1;
        while (inkedRow[size_t(top)] && bottom < height && inkedRow[size_t(bottom)])
            ++bottom;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t i = at(x, y);
                int& strong = strongest[key(ground[i])];
                if (strong == 0)
                    used.push_back(key(ground[i]));
                strong = std::max(strong, int(ink[i]));
            }
        }
        for (int y = top; y < bottom; ++y) {
            uchar* out = grey.scanLine(y);
            for (int x = 0; x < width; ++x) {
                const size_t i = at(x, y);
                const int contrast = std::max(strongest[key(ground[i])], kMinContrast);
                out[x] = uchar(255 - std::min(255, int(ink[i]) * 255 / contrast));
            }
        }
        for (const size_t k : used)
            strongest[k] = 0;
        used.clear();
        top = bottom;
    }
    if (m_bRemoveFrames) {
        for (size_t i = 0; i < count; ++i)
            drawn[i] = drawn[i] && rule[i];
        CFrameRemoval(m_nStroke).Apply(grey, rgb, drawn);
    }
    return grey;
}

} // namespace Ocr
