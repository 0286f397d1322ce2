#include "engine/FrameRemoval.h"

#include "engine/Blobs.h"
#include "engine/Ink.h"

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
// An icon beside a label stands at least this much higher than the label's letters, and
// this far from them for its height: more than a letter's or a narrow word space.
constexpr double kMinIconToLabel = 1.3, kMinIconGap = 0.3;
// Ink this dark in the map is a stroke's core, where its colour shows unmixed; colours this
// far apart in a channel are two inks.
constexpr int kSolidInk = 48, kOtherInk = 64;
// Check boxes and radio buttons are about square.
constexpr double kMaxIndicatorAspect = 1.35;

int Median(std::vector<int> values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

/// Judges each blob of an ink map as a whole and turns the ones that are drawn, not
/// written, into ground.
class CFrameFinder
{
public:
    CFrameFinder(QImage& grey, const QImage& colours, const CBlobs& blobs, double unit);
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
    std::vector<int> Cluster(int id, QRect* box) const;
    bool IsIcon(const std::vector<int>& members, const QRect& box) const;
    bool InkDiffers(const std::vector<int>& members, const QRect& box, QRgb ink) const;
    /// The colour of the darkest ink of a blob.
    QRgb InkOf(int id) const;
    bool IsArrow(int id) const;
    void EraseFrame(int id);
    void EraseArrows(int frame);
    void Erase(int id) { Erase(id, m_blobs.Blobs()[size_t(id)].Box()); }
    /// Turns the pixels of a blob within rect into ground, and marks it handled.
    void Erase(int id, const QRect& rect);
    /// Turns everything within rect into ground, and marks its blobs handled.
    void Clear(const QRect& rect);

    QImage& m_grey;
    const QImage& m_colours;
    const CBlobs& m_blobs;
    int m_nWidth, m_nHeight;
    /// Per blob: turned into ground, wholly or in part (a frame's lines).
    std::vector<uchar> m_erased;
    int m_nMinBoxSide, m_nMaxIndicatorSide, m_nMaxLine, m_nBand;
};

CFrameFinder::CFrameFinder(QImage& grey, const QImage& colours, const CBlobs& blobs, double unit)
    : m_grey(grey), m_colours(colours), m_blobs(blobs), m_nWidth(grey.width()),
      m_nHeight(grey.height()), m_erased(blobs.Blobs().size(), 0),
      m_nMinBoxSide(int(std::lround(kMinBoxSide * unit))),
      m_nMaxIndicatorSide(int(std::lround(kMaxIndicatorSide * unit))),
      m_nMaxLine(std::max(2, int(std::lround(kMaxLine * unit)))), m_nBand(m_nMaxLine + 1)
{
}

void CFrameFinder::Run()
{
    for (int id = 0; id < int(m_blobs.Blobs().size()); ++id) {
        const SBlob& blob = m_blobs.Blobs()[size_t(id)];
        if (m_erased[size_t(id)] || blob.Width() < m_nMinBoxSide || blob.Height() < m_nMinBoxSide)
            continue;
        const bool small = IsIndicatorSized(blob);
        const bool frame = IsFrame(id);
        if (frame && small) {
            // A check box: its fill and mark go with it.
            Clear(blob.Box());
        } else if (frame) {
            EraseFrame(id);
            EraseArrows(id);
        } else if (small && IsRing(id) && HasCentredDot(id)) {
            // A checked radio button.
            Clear(blob.Box());
        }
    }
    for (int id = 0; id < int(m_blobs.Blobs().size()); ++id) {
        if (m_erased[size_t(id)] || !IsIndicatorSized(m_blobs.Blobs()[size_t(id)]))
            continue;
        QRect box;
        const std::vector<int> members = Cluster(id, &box);
        if (IsIcon(members, box)) {
            for (const int member : members)
                Erase(member);
        }
    }
}

/// The share of one side of a blob's box along which the blob reaches that edge (in one
/// even shade, for a blob no larger than a check box), corners left aside; *thickness: the blob's
/// usual depth from the edge inwards, taken along the middle half of the side. A straight line
/// reaches the edge all along, evenly dark; a letter's curve only at its flat top, blurred into the
/// corners.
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
    // A blurred small letter fills the edges of its box too, unevenly; a large one is
    // plainly round, and a field's line may change its shade where its buttons begin.
    const int shade = Median(shades);
    const bool small = std::max(b.Width(), b.Height()) <= m_nMaxIndicatorSide;
    const auto even = !small ? std::ptrdiff_t(shades.size())
                             : std::count_if(shades.begin(), shades.end(), [shade](int s) {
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

/// Round and hollow, as a radio button, an O or a copyright sign; not the oval of a zero
/// (with its dot, it would pass for a checked radio button).
bool CFrameFinder::IsRing(int id) const
{
    const SBlob& b = m_blobs.Blobs()[size_t(id)];
    if (std::abs(b.Width() - b.Height()) > std::max(1, b.Width() / 8))
        return false;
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

/// The blobs within a pixel of each other around a first one, gathered while they fit a
/// check box's size (else none); *box: their common box. The pieces of an icon, or a word.
std::vector<int> CFrameFinder::Cluster(int id, QRect* box) const
{
    std::vector<int> members{id};
    QRect united = m_blobs.Blobs()[size_t(id)].Box();
    for (bool grown = true; grown;) {
        grown = false;
        const QRect around = united.adjusted(-1, -1, 1, 1) & QRect(0, 0, m_nWidth, m_nHeight);
        for (int y = around.top(); y <= around.bottom(); ++y) {
            for (int x = around.left(); x <= around.right(); ++x) {
                const int other = m_blobs.At(x, y);
                if (other < 0 || m_erased[size_t(other)] ||
                    std::find(members.begin(), members.end(), other) != members.end())
                    continue;
                members.push_back(other);
                united |= m_blobs.Blobs()[size_t(other)].Box();
                grown = true;
            }
        }
        if (united.width() > m_nMaxIndicatorSide || united.height() > m_nMaxIndicatorSide)
            return {};
    }
    *box = united;
    return members;
}

/// Several blobs, about square, standing apart from the letters that follow them on their
/// line, higher than those and in another ink: an icon beside its label. A lone letter is
/// one blob; a capital with an umlaut stands close to the next letter, a copyright sign is
/// as high, a short word before another ("by a") is in the same ink.
bool CFrameFinder::IsIcon(const std::vector<int>& members, const QRect& box) const
{
    const int longer = std::max(box.width(), box.height());
    const int shorter = std::min(box.width(), box.height());
    if (members.size() < 2 || shorter < m_nMinBoxSide || longer > m_nMaxIndicatorSide ||
        double(longer) > kMaxIndicatorAspect * shorter)
        return false;
    // The label: its first ink, its highest letter top and its baseline, the lowest row
    // that many letters reach (descenders and letters run together do not count).
    const int right = std::min(m_nWidth - 1, box.right() + 3 * box.height());
    int first = right + 1, top = box.bottom() + 1, letter = -1;
    std::vector<int> inked(size_t(box.height()), 0);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.right() + 1; x <= right; ++x) {
            const int other = m_blobs.At(x, y);
            if (other < 0 || std::find(members.begin(), members.end(), other) != members.end())
                continue;
            first = std::min(first, x);
            ++inked[size_t(y - box.top())];
            const SBlob& b = m_blobs.Blobs()[size_t(other)];
            if (b.nTop < top && b.Height() * 2 >= box.height() && b.Height() <= box.height()) {
                top = b.nTop;
                letter = other;
            }
        }
    }
    const int most = *std::max_element(inked.begin(), inked.end());
    int baseline = box.bottom();
    while (baseline > box.top() && inked[size_t(baseline - box.top())] * 5 < most * 2)
        --baseline;
    const bool apart = first - box.right() - 1 >= kMinIconGap * box.height();
    return letter >= 0 && apart && box.top() < top && baseline > top &&
           double(box.height()) >= kMinIconToLabel * (baseline - top + 1) &&
           InkDiffers(members, box, InkOf(letter));
}

/// Some solid ink of the blobs lies far in colour from the given ink.
bool CFrameFinder::InkDiffers(const std::vector<int>& members, const QRect& box, QRgb ink) const
{
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* grey = m_grey.constScanLine(y);
        const auto* colour = reinterpret_cast<const QRgb*>(m_colours.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x) {
            if (grey[x] > kSolidInk ||
                std::find(members.begin(), members.end(), m_blobs.At(x, y)) == members.end())
                continue;
            if (ColourDistance(colour[x], ink) >= kOtherInk)
                return true;
        }
    }
    return false;
}

QRgb CFrameFinder::InkOf(int id) const
{
    const QRect box = m_blobs.Blobs()[size_t(id)].Box();
    int darkest = 256;
    QRgb ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar* grey = m_grey.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x) {
            if (IsMine(id, x, y) && grey[x] < darkest) {
                darkest = grey[x];
                ink = reinterpret_cast<const QRgb*>(m_colours.constScanLine(y))[x];
            }
        }
    }
    return ink;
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
    m_erased[size_t(id)] = 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        uchar* row = m_grey.scanLine(y);
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (IsMine(id, x, y))
                row[x] = 255;
    }
}

void CFrameFinder::Clear(const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (m_blobs.At(x, y) >= 0)
                m_erased[size_t(m_blobs.At(x, y))] = 1;
        std::fill_n(m_grey.scanLine(y) + rect.left(), rect.width(), uchar(255));
    }
}

} // namespace

void CFrameRemoval::Apply(QImage& grey, const QImage& colours,
                          const std::vector<uchar>& lines) const
{
    const int width = grey.width(), height = grey.height();
    if (width == 0 || height == 0 || grey.format() != QImage::Format_Grayscale8 ||
        colours.size() != grey.size() || colours.format() != QImage::Format_RGB32)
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
    CFrameFinder(grey, colours, blobs, m_dUnit).Run();
}

} // namespace Ocr
