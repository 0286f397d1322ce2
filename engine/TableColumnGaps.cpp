#include "engine/TableParts.h"

#include <algorithm>
#include <climits>

namespace Ocr::Tables {

namespace {

// ...and its line's narrowest gap is this much narrower: a justified line widens all its
// blanks alike.
constexpr double kWiderThanOwn = 1.5;
// A column boundary seen in two rows only must be this many blanks wide.
constexpr double kVeryWideGap = 3.0;
// Cells of one column start (or end) this share of a line's height apart at most...
constexpr double kEdgeTolerance = 0.5;
// ...and a cell that starts up to half a line's height before the others' start (a stray
// mark read with it) still belongs to the column.
constexpr double kCellTolerance = 0.5;
// A line's gaps are alike when the widest is at most this much wider than the narrowest.
constexpr double kEvenGaps = 1.5;
// Rows of a table follow each other at most this many line heights apart.
constexpr int kRowPitch = 3;
// A column boundary may skip this many rows less one (cells that nearly fill their column).
constexpr qsizetype kRowsLinked = 3;

/// Whether a line has two gaps at least and all alike.
bool EvenGaps(const QList<SGap>& gaps)
{
    if (gaps.size() < 2)
        return false;
    int narrowest = INT_MAX, widest = INT_MIN;
    for (const SGap& gap : gaps) {
        narrowest = std::min(narrowest, gap.Width());
        widest = std::max(widest, gap.Width());
    }
    return narrowest > 0 && widest <= kEvenGaps * narrowest;
}

/// Per line: whether it stands in a block of justified prose: half its lines at least reach
/// the right edge with their blanks all alike (or with one blank), some of them with several.
/// A justified line widens its blanks, and the short last words of such lines start close
/// together: its gaps part no cells.
QList<bool> JustifiedLines(const QList<SReadLine>& lines, int lineHeight)
{
    QList<bool> justified(lines.size(), false);
    for (const SBlock& block : BlocksOf(lines)) {
        int right = INT_MIN;
        for (qsizetype l = block.from; l < block.to; ++l)
            right = std::max(right, lines.at(l).box.right());
        qsizetype full = 0, even = 0;
        for (qsizetype l = block.from; l < block.to; ++l) {
            if (2 * (right - lines.at(l).box.right()) > lineHeight)
                continue;
            const QList<SGap> gaps = GapsOf(lines, l, lineHeight);
            even += EvenGaps(gaps) ? 1 : 0;
            full += EvenGaps(gaps) || gaps.size() == 1 ? 1 : 0;
        }
        const qsizetype count = block.to - block.from;
        if (count >= 3 && even > 0 && 2 * full >= count)
            std::fill(justified.begin() + block.from, justified.begin() + block.to, true);
    }
    return justified;
}

/// The gaps wide enough to part cells, line after line; none where a tab stands already.
QList<SGap> WideGaps(const QList<SReadLine>& lines, const QList<bool>& justified, int lineHeight,
                     int blank)
{
    QList<SGap> wide;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        if (justified.at(l))
            continue;
        const QList<SGap> gaps = GapsOf(lines, l, lineHeight);
        const int narrowest = Narrowest(gaps);
        for (SGap gap : gaps) {
            if (lines.at(l).words.at(gap.word).nTabsBefore > 0 || gap.Width() < kWideGap * blank)
                continue;
            gap.bStrong = gap.Width() >= kStrongGap * blank &&
                          (gaps.size() == 1 || gap.Width() >= kWiderThanOwn * narrowest);
            wide.append(gap);
        }
    }
    return wide;
}

/// b is a row below a, at most rows rows on: under it, not far, and overlapping it sideways.
bool RowBelow(const QRect& a, const QRect& b, qsizetype rows)
{
    const int pitch = kRowPitch * std::max(a.height(), b.height());
    return b.center().y() > a.bottom() && b.center().y() - a.center().y() <= rows * pitch &&
           b.left() <= a.right() && a.left() <= b.right();
}

qsizetype Root(QList<qsizetype>& parents, qsizetype i)
{
    while (parents.at(i) != i)
        i = parents[i] = parents.at(parents.at(i));
    return i;
}

/// The gaps joined where they overlap in a row and one of the next rows (the rows between
/// may lack the gap: cells that nearly fill their column).
QList<QList<SGap>> LinkedGaps(const QList<SReadLine>& lines, const QList<SGap>& gaps)
{
    QList<qsizetype> parents = Indices(0, gaps.size());
    for (qsizetype a = 0; a < gaps.size(); ++a) {
        for (qsizetype b = a + 1; b < gaps.size(); ++b) {
            const SGap& upper = gaps.at(a);
            const SGap& lower = gaps.at(b);
            const qsizetype rows = lower.line - upper.line;
            if (rows > kRowsLinked)
                break;
            if (rows > 0 && lower.Overlaps(upper.left, upper.right) &&
                RowBelow(lines.at(upper.line).box, lines.at(lower.line).box, rows))
                parents[Root(parents, b)] = Root(parents, a);
        }
    }
    QList<QList<SGap>> groups(gaps.size());
    for (qsizetype i = 0; i < gaps.size(); ++i)
        groups[Root(parents, i)].append(gaps.at(i));
    groups.removeIf([](const QList<SGap>& group) { return group.isEmpty(); });
    return groups;
}

/// A column boundary: where the cells after it start (or those before it end), and the
/// lines it runs through.
struct SBoundary
{
    int x = 0;
    bool bStarts = true;
    /// How far before the boundary a cell after it may start (after it, one before it may end).
    int nTolerance = 0;
    qsizetype first = 0;
    qsizetype last = 0;
    /// Where the rows with a gap that says it parts cells stand sideways, widened by half
    /// their width: a row reaching much further out is no row of the table (a chat message
    /// under a name and its time).
    int nLeft = INT_MIN;
    int nRight = INT_MAX;

    bool Holds(const QRect& line) const { return line.left() >= nLeft && line.right() <= nRight; }

    /// The gap parts the cells at the boundary: the word before it ends short of the
    /// boundary and the one after starts at or after it (or, for cells that end there, the
    /// other way round), give or take the tolerance.
    bool Parts(const SGap& gap) const
    {
        if (bStarts)
            return gap.left <= x && gap.right + 1 + nTolerance >= x;
        return gap.right >= x && gap.left - 1 - nTolerance <= x;
    }
};

/// The place where most of the gaps' neighbouring cells start, or end.
SBoundary AlignedEdge(const QList<SGap>& gaps, int tolerance)
{
    SBoundary best;
    qsizetype bestCount = 0;
    for (const bool starts : {true, false}) {
        for (const SGap& gap : gaps) {
            const int x = starts ? gap.right + 1 : gap.left - 1;
            qsizetype count = 0;
            for (const SGap& other : gaps)
                count +=
                    std::abs((starts ? other.right + 1 : other.left - 1) - x) <= tolerance ? 1 : 0;
            if (count > bestCount) {
                bestCount = count;
                best.x = x;
                best.bStarts = starts;
            }
        }
    }
    return best;
}

/// The sideways extent of the rows whose gaps at the boundary are wide enough to say so
/// themselves, widened by half (a last cell longer than theirs) or a line's height.
void FindExtent(const QList<SReadLine>& lines, const QList<SGap>& gaps, int lineHeight,
                SBoundary* boundary)
{
    QRect extent;
    for (const SGap& gap : gaps) {
        if (gap.bStrong && boundary->Parts(gap))
            extent |= lines.at(gap.line).box;
    }
    if (extent.isValid()) {
        const int margin = std::max(lineHeight, extent.width() / 2);
        boundary->nLeft = extent.left() - margin;
        boundary->nRight = extent.right() + margin;
    }
}

/// How many lines in the boundary's rows have a word reaching across it: the rows of a
/// table keep to their columns, the lines of a paragraph do not.
qsizetype LinesAcross(const QList<SReadLine>& lines, const SBoundary& boundary, int lineHeight)
{
    const int margin = int(kEdgeTolerance * lineHeight);
    qsizetype across = 0;
    for (qsizetype l = boundary.first; l <= boundary.last; ++l) {
        const SReadLine& line = lines.at(l);
        for (qsizetype w = 0; w < line.words.size(); ++w) {
            const QRect& box = line.words.at(w).box;
            if (!IsSpeck(line, w, lineHeight) && box.left() < boundary.x - margin &&
                box.right() > boundary.x + margin) {
                ++across;
                break;
            }
        }
    }
    return across;
}

/// Linked gaps part two columns where the cells beside most of them line up, the gaps at
/// that place span rows enough, and one of the lined-up ones at least is wide beside its own
/// line's blanks (in a monospaced font, blanks of neighbouring lines line up by chance).
bool FindBoundary(const QList<SReadLine>& lines, const QList<SGap>& gaps, int lineHeight, int blank,
                  SBoundary* boundary)
{
    const int tolerance = int(kEdgeTolerance * lineHeight);
    *boundary = AlignedEdge(gaps, tolerance);
    boundary->nTolerance = int(kCellTolerance * lineHeight);
    FindExtent(lines, gaps, lineHeight, boundary);
    QList<qsizetype> rows;
    int strong = 0;
    int narrowest = INT_MAX;
    qsizetype aligned = 0;
    for (const SGap& gap : gaps) {
        if (!boundary->Parts(gap) || !boundary->Holds(lines.at(gap.line).box))
            continue;
        if (!rows.contains(gap.line))
            rows.append(gap.line);
        narrowest = std::min(narrowest, gap.Width());
        const int edge = boundary->bStarts ? gap.right + 1 : gap.left - 1;
        if (std::abs(edge - boundary->x) <= tolerance) {
            ++aligned;
            strong += gap.bStrong ? 1 : 0;
        }
    }
    if (rows.size() < 2 || strong == 0 || aligned < std::max<qsizetype>(2, (rows.size() + 1) / 2))
        return false;
    if (rows.size() < 3 && narrowest < kVeryWideGap * blank)
        return false;
    boundary->first = *std::min_element(rows.cbegin(), rows.cend());
    boundary->last = *std::max_element(rows.cbegin(), rows.cend());
    return 4 * LinesAcross(lines, *boundary, lineHeight) <= boundary->last - boundary->first + 1;
}

/// Tabs for the gaps at the boundary in the lines it runs through, narrow ones too (a cell
/// that nearly fills its column); its rows keep together, without blank lines between them.
void MarkBoundary(QList<SReadLine>* lines, const QList<bool>& justified, int lineHeight,
                  const SBoundary& boundary)
{
    for (qsizetype l = boundary.first; l <= boundary.last; ++l) {
        SReadLine& line = (*lines)[l];
        if (justified.at(l) || !boundary.Holds(line.box))
            continue;
        for (const SGap& gap : GapsOf(*lines, l, lineHeight)) {
            if (gap.Width() > 0 && boundary.Parts(gap))
                line.words[gap.word].nTabsBefore = std::max(1, line.words.at(gap.word).nTabsBefore);
        }
        if (l < boundary.last)
            line.bEndsParagraph = false;
    }
}

} // namespace

bool MarkColumnGaps(QList<SReadLine>* lines, int lineHeight, int blank)
{
    const QList<bool> justified = JustifiedLines(*lines, lineHeight);
    bool marked = false;
    for (const QList<SGap>& gaps :
         LinkedGaps(*lines, WideGaps(*lines, justified, lineHeight, blank))) {
        SBoundary boundary;
        if (FindBoundary(*lines, gaps, lineHeight, blank, &boundary)) {
            MarkBoundary(lines, justified, lineHeight, boundary);
            marked = true;
        }
    }
    return marked;
}

} // namespace Ocr::Tables
