#include "engine/FrameRemoval.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>

namespace Ocr {

namespace {

// Ink from this grey level down belongs to a blob: light enough to hold a frame's
// anti-aliased corners together, dark enough to leave the pale fill of an empty check box
// or of a focus rectangle as ground.
constexpr int kBlobLevel = 224;
// Sizes at 96 dpi (one unit): a check box or radio button is 7 to 24 pixels wide, a frame's
// line at most 3 thick.
constexpr double kMinBoxSide = 7, kMaxIndicatorSide = 24, kMaxLine = 3;
// A frame's line runs along this share of each side; rounded corners take the rest.
constexpr double kMinSideCover = 0.8;
// Along a frame's line the grey levels differ by at most this much.
constexpr int kLineShadeSpread = 48;
// At most this share of a frame's inside belongs to the frame's own blob (letters or a
// check mark touching it); more, and it is a filled shape.
constexpr double kMaxInnerShare = 0.35;
// An icon beside a label stands at least this much higher than the label's capitals.
constexpr double kMinIconToLabel = 1.3;
// Check boxes and radio buttons are about square.
constexpr double kMaxIndicatorAspect = 1.35;

int Median(std::vector<int> values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct SBlob
{
    int nLeft = INT_MAX, nTop = INT_MAX, nRight = -1, nBottom = -1;
    int nPixels = 0;

    int Width() const { return nRight - nLeft + 1; }
    int Height() const { return nBottom - nTop + 1; }
    QRect Box() const { return QRect(nLeft, nTop, Width(), Height()); }
};

/// The connected blobs of a mask (pixels touching at an edge or a corner): a label for each
/// pixel and each blob's box.
class CBlobs
{
public:
    CBlobs(const std::vector<uchar>& mask, int width, int height);

    /// The blob at a pixel inside the picture, -1 for none.
    int At(int x, int y) const { return m_labels[size_t(y) * size_t(m_nWidth) + size_t(x)]; }
    const std::vector<SBlob>& Blobs() const { return m_blobs; }
    /// The blobs whose boxes lie inside box, other than the one given.
    std::vector<int> Inside(const QRect& box, int except) const;

private:
    int m_nWidth;
    std::vector<int> m_labels;
    std::vector<SBlob> m_blobs;
};

CBlobs::CBlobs(const std::vector<uchar>& mask, int width, int height)
    : m_nWidth(width), m_labels(mask.size(), -1)
{
    std::vector<int> parent;
    auto root = [&parent](int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    const int before[4][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            if (!mask[i])
                continue;
            int label = -1;
            for (const auto& [dx, dy] : before) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= width || ny < 0 || At(nx, ny) < 0)
                    continue;
                const int other = root(At(nx, ny));
                if (label >= 0 && label != other)
                    parent[size_t(std::max(label, other))] = std::min(label, other);
                label = label < 0 ? other : std::min(label, other);
            }
            if (label < 0) {
                label = int(parent.size());
                parent.push_back(label);
            }
            m_labels[i] = label;
        }
    }
    std::vector<int> compact(parent.size(), -1);
    for (size_t i = 0; i < m_labels.size(); ++i) {
        if (m_labels[i] < 0)
            continue;
        int& id = compact[size_t(root(m_labels[i]))];
        if (id < 0) {
            id = int(m_blobs.size());
            m_blobs.emplace_back();
        }
        m_labels[i] = id;
        SBlob& blob = m_blobs[size_t(id)];
        const int x = int(i % size_t(width)), y = int(i / size_t(width));
        blob.nLeft = std::min(blob.nLeft, x);
        blob.nRight = std::max(blob.nRight, x);
        blob.nTop = std::min(blob.nTop, y);
        blob.nBottom = std::max(blob.nBottom, y);
        ++blob.nPixels;
    }
}

std::vector<int> CBlobs::Inside(const QRect& box, int except) const
{
    std::vector<int> inside;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const int id = At(x, y);
            if (id < 0 || id == except ||
                std::find(inside.begin(), inside.end(), id) != inside.end())
                continue;
            if (box.contains(m_blobs[size_t(id)].Box()))
                inside.push_back(id);
        }
    }
    return inside;
}

/// Judges each blob of an ink map as a whole and turns the ones that are drawn, not
/// written, into ground.
class CFrameFinder
{
public:
    CFrameFinder(QImage& grey, const CBlobs& blobs, double unit);
    void Run();

private:
    enum ESide
    {
        Top,
        Bottom,
        Left,
        Right
    };

    bool IsMine(int id, int x, int y) const { return m_blobs.At(x, y) == id; }
    double SideCover(int id, ESide side, int* thickness) const;
    bool IsFrame(int id) const;
    bool IsIndicatorSized(const SBlob& blob) const;
    bool IsRing(int id) const;
    bool HasCentredDot(int id) const;
    bool EnclosesOthers(int id) const;
    bool TallerThanItsLabel(int id) const;
    bool IsArrow(int id) const;
    void EraseFrame(int id);
    void EraseArrows(int frame);
    void Erase(int id) { Erase(id, m_blobs.Blobs()[size_t(id)].Box()); }
    /// Turns the pixels of a blob within rect into ground.
    void Erase(int id, const QRect& rect);
    /// Turns everything within rect into ground.
    void Clear(const QRect& rect);

    QImage& m_grey;
    const CBlobs& m_blobs;
    int m_nWidth, m_nHeight;
    int m_nMinBoxSide, m_nMaxIndicatorSide, m_nMaxLine, m_nBand;
};

CFrameFinder::CFrameFinder(QImage& grey, const CBlobs& blobs, double unit)
    : m_grey(grey), m_blobs(blobs), m_nWidth(grey.width()), m_nHeight(grey.height()),
      m_nMinBoxSide(int(std::lround(kMinBoxSide * unit))),
      m_nMaxIndicatorSide(int(std::lround(kMaxIndicatorSide * unit))),
      m_nMaxLine(std::max(2, int(std::lround(kMaxLine * unit)))), m_nBand(m_nMaxLine + 1)
{
}

void CFrameFinder::Run()
{
    for (int id = 0; id < int(m_blobs.Blobs().size()); ++id) {
        const SBlob& blob = m_blobs.Blobs()[size_t(id)];
        const bool small = IsIndicatorSized(blob);
        if (blob.Width() < m_nMinBoxSide || blob.Height() < m_nMinBoxSide)
            continue;
        if (IsFrame(id)) {
            if (small) {
                // A check box: its fill and mark go with it.
                Clear(blob.Box());
            } else {
                EraseFrame(id);
                EraseArrows(id);
            }
        } else if (small && ((IsRing(id) && HasCentredDot(id)) ||
                             (EnclosesOthers(id) && TallerThanItsLabel(id)))) {
            // A checked radio button; an icon, a sign in an outline. A copyright sign is
            // as high as the letters beside it.
            Clear(blob.Box());
        }
    }
}

/// The share of one side of a blob's box along which the blob reaches that edge in one
/// even shade, corners left aside; *thickness: the blob's usual depth from the edge
/// inwards, taken along the middle half of the side. A straight line reaches the edge all
/// along, evenly dark; a letter's curve only at its flat top, blurred into the corners.
double CFrameFinder::SideCover(int id, ESide side, int* thickness) const
{
    const SBlob& b = m_blobs.Blobs()[size_t(id)];
    const bool across = side == Top || side == Bottom;
    const int length = across ? b.Width() : b.Height(), depth = across ? b.Height() : b.Width();
    auto point = [&](int along, int in) {
        switch (side) {
        case Top:
            return QPoint(b.nLeft + along, b.nTop + in);
        case Bottom:
            return QPoint(b.nLeft + along, b.nBottom - in);
        case Left:
            return QPoint(b.nLeft + in, b.nTop + along);
        case Right:
            break;
        }
        return QPoint(b.nRight - in, b.nTop + along);
    };
    auto mine = [&](int along, int in) {
        const QPoint p = point(along, in);
        return IsMine(id, p.x(), p.y());
    };
    const int corner = std::min(m_nBand, length / 8);
    std::vector<int> shades, depths;
    for (int along = corner; along < length - corner; ++along) {
        if (!mine(along, 0))
            continue;
        const QPoint edge = point(along, 0);
        shades.push_back(m_grey.constScanLine(edge.y())[edge.x()]);
        if (along < length / 4 || along >= length - length / 4)
            continue;
        int in = 0;
        while (in < depth && mine(along, in))
            ++in;
        depths.push_back(in);
    }
    *thickness = depths.empty() ? INT_MAX : Median(depths);
    if (shades.empty())
        return 0;
    const int shade = Median(shades);
    const auto even = std::count_if(shades.begin(), shades.end(), [shade](int s) {
        return std::abs(s - shade) <= kLineShadeSpread;
    });
    return double(even) / double(std::max(1, length - 2 * corner));
}

/// A closed rectangle of thin lines, its corners square or slightly rounded, hollow but for
/// what touches it from inside. The blob is at least a small check box's size.
bool CFrameFinder::IsFrame(int id) const
{
    const SBlob& b = m_blobs.Blobs()[size_t(id)];
    for (const ESide side : {Top, Bottom, Left, Right}) {
        int thickness = 0;
        const double cover = SideCover(id, side, &thickness);
        if (cover < kMinSideCover || thickness > m_nMaxLine)
            return false;
    }
    // A check box's mark may touch it and fill its small inside.
    const QRect inner = b.Box().adjusted(m_nBand, m_nBand, -m_nBand, -m_nBand);
    if (inner.isEmpty() || IsIndicatorSized(b))
        return true;
    qint64 own = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            own += IsMine(id, x, y) ? 1 : 0;
    return double(own) <= kMaxInnerShare * double(inner.width()) * double(inner.height());
}

bool CFrameFinder::IsIndicatorSized(const SBlob& blob) const
{
    const int longer = std::max(blob.Width(), blob.Height());
    const int shorter = std::min(blob.Width(), blob.Height());
    return longer <= m_nMaxIndicatorSide && double(longer) <= kMaxIndicatorAspect * shorter;
}

/// Round and hollow, as a radio button, an O or a copyright sign.
bool CFrameFinder::IsRing(int id) const
{
    const SBlob& b = m_blobs.Blobs()[size_t(id)];
    const double cx = (b.nLeft + b.nRight) / 2.0, cy = (b.nTop + b.nBottom) / 2.0;
    const double radius = (b.Width() + b.Height() - 2) / 4.0;
    constexpr int kSectors = 16;
    unsigned sectors = 0;
    for (int y = b.nTop; y <= b.nBottom; ++y) {
        for (int x = b.nLeft; x <= b.nRight; ++x) {
            if (!IsMine(id, x, y))
                continue;
            if (std::hypot(x - cx, y - cy) < radius - m_nBand)
                return false;
            const double angle = std::atan2(y - cy, x - cx) + std::numbers::pi;
            sectors |= 1u << (int(angle / (2 * std::numbers::pi) * kSectors) % kSectors);
        }
    }
    return sectors == (1u << kSectors) - 1;
}

/// Nothing inside the blob's box but one solid blob at its centre: a radio button's dot,
/// not the C of a copyright sign.
bool CFrameFinder::HasCentredDot(int id) const
{
    const SBlob& b = m_blobs.Blobs()[size_t(id)];
    const std::vector<int> inside = m_blobs.Inside(b.Box(), id);
    if (inside.size() != 1)
        return false;
    const SBlob& d = m_blobs.Blobs()[size_t(inside.front())];
    const double radius = (b.Width() + b.Height() - 2) / 4.0;
    const bool solid = d.nPixels * 10 >= d.Width() * d.Height() * 6;
    const bool centred = std::abs(d.nLeft + d.nRight - b.nLeft - b.nRight) / 2.0 <= 0.2 * radius &&
                         std::abs(d.nTop + d.nBottom - b.nTop - b.nBottom) / 2.0 <= 0.2 * radius;
    return solid && centred && std::max(d.Width(), d.Height()) <= 1.2 * radius;
}

/// Another blob lies in a hole of this one, out of reach from around its box but across
/// it or another blob just outside: the sign drawn inside an icon's outline. A faint
/// outline breaks into pieces a pixel apart; the gaps are closed.
bool CFrameFinder::EnclosesOthers(int id) const
{
    const QRect box = m_blobs.Blobs()[size_t(id)].Box();
    const std::vector<int> inside = m_blobs.Inside(box, id);
    if (inside.empty())
        return false;
    const QRect area = box.adjusted(-2, -2, 2, 2).intersected(QRect(0, 0, m_nWidth, m_nHeight));
    auto wall = [&](int x, int y) {
        for (int ny = std::max(0, y - 1); ny <= std::min(m_nHeight - 1, y + 1); ++ny) {
            for (int nx = std::max(0, x - 1); nx <= std::min(m_nWidth - 1, x + 1); ++nx) {
                const int other = m_blobs.At(nx, ny);
                if (other >= 0 && std::find(inside.begin(), inside.end(), other) == inside.end())
                    return true;
            }
        }
        return false;
    };
    const int w = area.width();
    std::vector<uchar> reached(size_t(w) * size_t(area.height()), 0);
    std::vector<QPoint> stack;
    auto visit = [&](int x, int y) {
        if (!area.contains(x, y))
            return;
        uchar& seen = reached[size_t(y - area.top()) * size_t(w) + size_t(x - area.left())];
        if (seen || wall(x, y))
            return;
        seen = 1;
        stack.emplace_back(x, y);
    };
    for (int x = area.left(); x <= area.right(); ++x) {
        visit(x, area.top());
        visit(x, area.bottom());
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        visit(area.left(), y);
        visit(area.right(), y);
    }
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        visit(p.x() - 1, p.y());
        visit(p.x() + 1, p.y());
        visit(p.x(), p.y() - 1);
        visit(p.x(), p.y() + 1);
    }
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (!reached[size_t(y - area.top()) * size_t(w) + size_t(x - area.left())] &&
                std::find(inside.begin(), inside.end(), m_blobs.At(x, y)) != inside.end())
                return true;
    return false;
}

/// The blob stands higher than the letters that follow it on its line by more than a
/// check box stands above its label's capitals.
bool CFrameFinder::TallerThanItsLabel(int id) const
{
    const SBlob& b = m_blobs.Blobs()[size_t(id)];
    const int right = std::min(m_nWidth - 1, b.nRight + 3 * b.Height());
    int tallest = 0;
    for (int y = b.nTop; y <= b.nBottom; ++y) {
        for (int x = b.nRight + 1; x <= right; ++x) {
            const int other = m_blobs.At(x, y);
            if (other < 0 || other == id)
                continue;
            const SBlob& letter = m_blobs.Blobs()[size_t(other)];
            const int middle = (letter.nTop + letter.nBottom) / 2;
            if (middle >= b.nTop && middle <= b.nBottom && letter.Height() <= b.Height())
                tallest = std::max(tallest, letter.Height());
        }
    }
    return tallest > 0 && double(b.Height()) >= kMinIconToLabel * tallest;
}

/// A small solid triangle pointing up or down: each row one run, the runs narrowing one
/// way.
bool CFrameFinder::IsArrow(int id) const
{
    const SBlob& b = m_blobs.Blobs()[size_t(id)];
    if (b.Height() < 2 || b.Width() < b.Height())
        return false;
    std::vector<int> widths;
    for (int y = b.nTop; y <= b.nBottom; ++y) {
        int runs = 0, width = 0;
        for (int x = b.nLeft; x <= b.nRight; ++x) {
            const bool mine = IsMine(id, x, y);
            runs += mine && (x == b.nLeft || !IsMine(id, x - 1, y)) ? 1 : 0;
            width += mine ? 1 : 0;
        }
        if (runs != 1)
            return false;
        widths.push_back(width);
    }
    const bool narrowing = std::is_sorted(widths.begin(), widths.end(), std::greater<int>());
    const bool widening = std::is_sorted(widths.begin(), widths.end());
    const int spread = std::abs(widths.front() - widths.back());
    return (narrowing || widening) && spread >= b.Height();
}

/// A frame around text keeps the text: only its lines go, and the dividers drawn across
/// it from side to side (a spin box's buttons, a table's grid).
void CFrameFinder::EraseFrame(int id)
{
    const QRect box = m_blobs.Blobs()[size_t(id)].Box();
    const QRect inner = box.adjusted(m_nBand, m_nBand, -m_nBand, -m_nBand);
    Erase(id, box.adjusted(0, 0, 0, -box.height() + m_nBand));
    Erase(id, box.adjusted(0, box.height() - m_nBand, 0, 0));
    Erase(id, box.adjusted(0, 0, -box.width() + m_nBand, 0));
    Erase(id, box.adjusted(box.width() - m_nBand, 0, 0, 0));
    if (inner.isEmpty())
        return;
    for (int x = inner.left(); x <= inner.right(); ++x) {
        int y = inner.top();
        while (y <= inner.bottom() && IsMine(id, x, y))
            ++y;
        if (y > inner.bottom())
            Erase(id, QRect(x, inner.top(), 1, inner.height()));
    }
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        int x = inner.left();
        while (x <= inner.right() && IsMine(id, x, y))
            ++x;
        if (x > inner.right())
            Erase(id, QRect(inner.left(), y, inner.width(), 1));
    }
}

/// The arrows at the right end of a combo or spin box.
void CFrameFinder::EraseArrows(int frame)
{
    const QRect box = m_blobs.Blobs()[size_t(frame)].Box();
    if (box.width() < 2 * box.height())
        return;
    const QRect end = box.adjusted(box.width() - box.height(), 0, 0, 0);
    for (const int id : m_blobs.Inside(end, frame)) {
        const SBlob& blob = m_blobs.Blobs()[size_t(id)];
        if (blob.Height() * 10 <= box.height() * 4 && IsArrow(id))
            Erase(id);
    }
}

void CFrameFinder::Erase(int id, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        uchar* row = m_grey.scanLine(y);
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (IsMine(id, x, y))
                row[x] = 255;
    }
}

void CFrameFinder::Clear(const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::fill_n(m_grey.scanLine(y) + rect.left(), rect.width(), uchar(255));
}

} // namespace

void CFrameRemoval::Apply(QImage& grey, const std::vector<uchar>& lines) const
{
    const int width = grey.width(), height = grey.height();
    if (width == 0 || height == 0 || grey.format() != QImage::Format_Grayscale8)
        return;
    std::vector<uchar> mask(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            mask[i] = row[x] <= kBlobLevel || (i < lines.size() && lines[i]);
        }
    }
    const CBlobs blobs(mask, width, height);
    CFrameFinder(grey, blobs, m_dUnit).Run();
}

} // namespace Ocr
