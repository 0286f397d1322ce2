#pragma once

// The pieces the table passes share: the lines' gaps and blocks, and the rows they form.
// The passes themselves: joining a line the layout split (TableSplitLines.cpp), tabs at
// the column boundaries within lines (TableColumnGaps.cpp), and tables of blocks side by
// side read row by row (TableRows.cpp).

#include "engine/ReadLines.h"

#include <QList>

#include <climits>

namespace Ocr::Tables {

// A gap this many blanks wide may part two cells (a table's columns can be packed tight)...
constexpr double kWideGap = 1.3;
// ...and says so by itself when it is this many blanks wide (in a monospaced font a blank
// beside a comma or "=" looks half as wide again)...
constexpr double kStrongGap = 2.0;

/// The free stretch between a word and the one before it on its line.
struct SGap
{
    qsizetype line = 0;
    qsizetype word = 0; // the word after the gap
    int left = 0;
    int right = 0;
    /// Wide enough to say by itself that it parts cells: beside the page's blanks and
    /// beside its own line's.
    bool bStrong = false;

    int Width() const { return right - left + 1; }
    bool Overlaps(int from, int to) const { return left <= to && from <= right; }
};

/// The median of the values; 0 for none.
int Median(QList<int> values);
/// The median height of the lines.
int MedianHeight(const QList<SReadLine>& lines);
/// from, from + 1, ... to - 1.
QList<qsizetype> Indices(qsizetype from, qsizetype to);
/// A stray mark read as word w of the line, with no letter or digit: a dot or a scrap less
/// than a quarter of a line either way, or, first or last on its line, a thin upright stroke
/// (the edge of a field or a button read as "|", "[" or "}"). The strip between two columns
/// may hold one.
bool IsSpeck(const SReadLine& line, qsizetype w, int lineHeight);
/// The gaps between the words of a line, specks left out (a speck stays with the word
/// before it).
QList<SGap> GapsOf(const QList<SReadLine>& lines, qsizetype line, int lineHeight);
/// The narrowest of the gaps; INT_MAX for none.
int Narrowest(const QList<SGap>& gaps);

/// The lines [from, to) of one layout block.
struct SBlock
{
    qsizetype from = 0;
    qsizetype to = 0;
    /// Where its lines stand, top to bottom and left to right.
    int nTop = INT_MAX;
    int nBottom = INT_MIN;
    int nLeft = INT_MAX;
    int nRight = INT_MIN;
};

/// The layout blocks of the lines, in their order.
QList<SBlock> BlocksOf(const QList<SReadLine>& lines);
/// Whether two boxes stand in one row: their vertical centres apart by at most half the
/// lower one's height.
bool SameRow(const QRect& a, const QRect& b);

/// Joins the pieces of a line that the layout put into two blocks (see TableSplitLines.cpp);
/// true when it joined any. blank: the width of a blank between words.
bool JoinSplitLines(QList<SReadLine>* lines, int blank);
/// Marks tabs at the column boundaries within the lines (a table the layout left in one
/// block); true when it marked any.
bool MarkColumnGaps(QList<SReadLine>* lines, int lineHeight, int blank);

} // namespace Ocr::Tables
