#include "engine/TableRows.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace Ocr {

namespace {

// Cells of one row: vertical centres apart by at most this share of the lower cell's height.
constexpr double kRowTolerance = 0.5;
// Columns whose lines hold this many words on average are prose: two of them side by side
// are an article's columns, not a table's.
constexpr double kProseWords = 4.0;
// Side-by-side blocks are columns where a strip this many blanks wide runs free of words
// through all their lines.
constexpr double kGutterBlanks = 0.5;
// How many blocks a table may span (keeps the search short on a busy page). An editor's
// page of fifty lines can come as a gutter's, a column of keywords' and the code's blocks
// for every few lines.
constexpr int kMaxTableBlocks = 128;
// ... and how many lines (a table is tried on every span down to one block, so a page of
// many columns side by side would cost seconds).
constexpr qsizetype kMaxTableLines = 160;

// A blank between words is at most this share of a line's height; it is less where the
// page's lines have narrower gaps of their own.
constexpr double kBlankPerHeight = 0.6;
// A gap this many blanks wide may part two cells (a table's columns can be packed tight)...
constexpr double kWideGap = 1.3;
// ...and says so by itself when it is this many blanks wide (in a monospaced font a blank
// beside a comma or "=" looks half as wide again)...
constexpr double kStrongGap = 2.0;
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

int Median(QList<int> values)
{
    if (values.isEmpty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

int MedianHeight(const QList<SReadLine>& lines)
{
    QList<int> heights;
    for (const SReadLine& line : lines)
        heights.append(line.box.height());
    return Median(heights);
}

QList<qsizetype> Indices(qsizetype from, qsizetype to)
{
    QList<qsizetype> indices(to - from);
    std::iota(indices.begin(), indices.end(), from);
    return indices;
}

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

/// A stray mark read as a word, with no letter or digit: a dot or a scrap less than a
/// quarter of a line either way, or, first or last on its line, a thin upright stroke (the
/// edge of a field or a button read as "|", "[" or "}"). The strip between two columns may
/// hold one.
bool IsSpeck(const SReadLine& line, qsizetype w, int lineHeight)
{
    const SReadWord& word = line.words.at(w);
    if (4 * word.box.width() >= lineHeight ||
        std::any_of(word.strText.cbegin(), word.strText.cend(),
                    [](QChar c) { return c.isLetterOrNumber(); }))
        return false;
    if (4 * word.box.height() < lineHeight)
        return true;
    const bool atEdge = w == 0 || w == line.words.size() - 1;
    return atEdge && 2 * word.box.height() >= lineHeight;
}

/// The gaps between the words of a line, specks left out (a speck stays with the word
/// before it).
QList<SGap> GapsOf(const QList<SReadLine>& lines, qsizetype line, int lineHeight)
{
    QList<SGap> gaps;
    const QList<SReadWord>& words = lines.at(line).words;
    qsizetype before = -1;
    for (qsizetype w = 0; w < words.size(); ++w) {
        if (IsSpeck(lines.at(line), w, lineHeight))
            continue;
        if (before >= 0)
            gaps.append({line, w, words.at(before).box.right() + 1, words.at(w).box.left() - 1});
        before = w;
    }
    return gaps;
}

int Narrowest(const QList<SGap>& gaps)
{
    int narrowest = INT_MAX;
    for (const SGap& gap : gaps)
        narrowest = std::min(narrowest, gap.Width());
    return narrowest;
}

/// The width of a blank between words: the lower quartile of the gaps on the page (the
/// wider ones may part cells), but at most kBlankPerHeight of a line (where every gap on
/// the page parts cells).
int NormalBlank(const QList<SReadLine>& lines, int lineHeight)
{
    QList<int> widths;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        for (const SGap& gap : GapsOf(lines, l, lineHeight)) {
            if (gap.Width() > 0)
                widths.append(gap.Width());
        }
    }
    const int cap = int(kBlankPerHeight * lineHeight);
    if (widths.isEmpty())
        return cap;
    const auto quartile = widths.begin() + widths.size() / 4;
    std::nth_element(widths.begin(), quartile, widths.end());
    return std::min(cap, *quartile);
}

// ---- Blocks side by side -------------------------------------------------------------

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

QList<SBlock> BlocksOf(const QList<SReadLine>& lines)
{
    QList<SBlock> blocks;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (blocks.isEmpty() || lines.at(i).nBlock != lines.at(blocks.last().from).nBlock)
            blocks.append({i, i});
        SBlock& block = blocks.last();
        block.to = i + 1;
        block.nTop = std::min(block.nTop, lines.at(i).box.top());
        block.nBottom = std::max(block.nBottom, lines.at(i).box.bottom());
        block.nLeft = std::min(block.nLeft, lines.at(i).box.left());
        block.nRight = std::max(block.nRight, lines.at(i).box.right());
    }
    return blocks;
}

bool LinesMeet(const QList<SReadLine>& lines, const SBlock& a, const SBlock& b)
{
    // Blocks apart have no lines that meet: most of a page's blocks stand one above another.
    if (a.nBottom < b.nTop || b.nBottom < a.nTop || a.nRight < b.nLeft || b.nRight < a.nLeft)
        return false;
    for (qsizetype i = a.from; i < a.to; ++i) {
        for (qsizetype j = b.from; j < b.to; ++j) {
            if (lines.at(i).box.intersects(lines.at(j).box))
                return true;
        }
    }
    return false;
}

/// The last block from first on such that no line of first..last overlaps a line of
/// another of them (a block's box may reach round another's, its lines do not).
qsizetype LastApart(const QList<SReadLine>& lines, const QList<SBlock>& blocks, qsizetype first)
{
    qsizetype last = first;
    while (last + 1 < blocks.size() && last - first + 1 < kMaxTableBlocks &&
           blocks.at(last + 1).to - blocks.at(first).from <= kMaxTableLines) {
        for (qsizetype i = first; i <= last; ++i) {
            if (LinesMeet(lines, blocks.at(i), blocks.at(last + 1)))
                return last;
        }
        ++last;
    }
    return last;
}

/// A run of blocks taken as a table: where its columns part, and its lines' rows.
struct STable
{
    qsizetype firstBlock = 0;
    qsizetype lastBlock = 0;
    qsizetype from = 0; // lines [from, to)
    qsizetype to = 0;
    /// The middles of the free strips between the columns, left to right.
    QList<int> gutters;
    /// Lines, top to bottom.
    QList<QList<qsizetype>> rows;
    /// A line's height on the page (the median).
    int nLineHeight = 0;

    int Column(const QRect& box) const
    {
        return int(std::count_if(gutters.cbegin(), gutters.cend(),
                                 [&box](int gutter) { return gutter < box.center().x(); }));
    }
};

/// The stretches of a line that may hold its cells: its words (specks left out), parted at
/// tabs and at gaps wide enough to part cells.
QList<std::pair<int, int>> CellSpans(const SReadLine& line, int lineHeight, double wideGap)
{
    QList<std::pair<int, int>> spans;
    for (qsizetype w = 0; w < line.words.size(); ++w) {
        const SReadWord& word = line.words.at(w);
        if (IsSpeck(line, w, lineHeight))
            continue;
        if (!spans.isEmpty() && word.nTabsBefore == 0 &&
            word.box.left() - spans.last().second - 1 < wideGap)
            spans.last().second = std::max(spans.last().second, word.box.right());
        else
            spans.append({word.box.left(), word.box.right()});
    }
    return spans;
}

/// The strips, at least minWidth wide, that no cell of the table's lines reaches into: their
/// middles and widths, left to right.
QList<std::pair<int, int>> FreeStrips(const QList<SReadLine>& lines, const STable& table, int blank)
{
    QList<std::pair<int, int>> spans;
    for (qsizetype i = table.from; i < table.to; ++i)
        spans += CellSpans(lines.at(i), table.nLineHeight, kWideGap * blank);
    std::sort(spans.begin(), spans.end());
    const int minWidth = std::max(2, int(kGutterBlanks * blank));
    QList<std::pair<int, int>> strips;
    int right = INT_MIN;
    for (const auto& [left, end] : spans) {
        if (right != INT_MIN && left - right - 1 >= minWidth)
            strips.append({(right + left) / 2, left - right - 1});
        right = std::max(right, end);
    }
    return strips;
}

/// Whether a row has words between from and x and between x and to.
bool RowSpans(const QList<SReadLine>& lines, const QList<qsizetype>& row, int lineHeight,
              std::array<int, 3> bounds)
{
    bool left = false, right = false;
    for (const qsizetype line : row) {
        for (qsizetype w = 0; w < lines.at(line).words.size(); ++w) {
            const int centre = lines.at(line).words.at(w).box.center().x();
            if (IsSpeck(lines.at(line), w, lineHeight))
                continue;
            left = left || (bounds[0] < centre && centre < bounds[1]);
            right = right || (bounds[1] < centre && centre < bounds[2]);
        }
    }
    return left && right;
}

/// How many rows have words in the columns on both sides of the gutter.
qsizetype RowsAcross(const QList<SReadLine>& lines, const STable& table, qsizetype gutter)
{
    const QList<int>& gutters = table.gutters;
    const std::array<int, 3> bounds = {
        gutter > 0 ? gutters.at(gutter - 1) : INT_MIN, gutters.at(gutter),
        gutter + 1 < gutters.size() ? gutters.at(gutter + 1) : INT_MAX};
    return std::count_if(table.rows.cbegin(), table.rows.cend(), [&](const QList<qsizetype>& row) {
        return RowSpans(lines, row, table.nLineHeight, bounds);
    });
}

/// Where a block's words stand beside x: -1 all before it, 1 all after it, 0 both.
int SideOf(const QList<SReadLine>& lines, const SBlock& block, int x, int lineHeight)
{
    bool before = false, after = false;
    for (qsizetype i = block.from; i < block.to; ++i) {
        for (qsizetype w = 0; w < lines.at(i).words.size(); ++w) {
            if (IsSpeck(lines.at(i), w, lineHeight))
                continue;
            const int centre = lines.at(i).words.at(w).box.center().x();
            before = before || centre < x;
            after = after || centre > x;
        }
    }
    return before == after ? 0 : (before ? -1 : 1);
}

/// How many of the table's lines have a tab at x: the word after it starts past x, the one
/// before ends short of it.
qsizetype TabsAt(const QList<SReadLine>& lines, const STable& table, int x)
{
    qsizetype count = 0;
    for (qsizetype i = table.from; i < table.to; ++i) {
        const QList<SReadWord>& words = lines.at(i).words;
        for (qsizetype w = 1; w < words.size(); ++w) {
            if (words.at(w).nTabsBefore > 0 && words.at(w - 1).box.right() < x &&
                words.at(w).box.left() > x) {
                ++count;
                break;
            }
        }
    }
    return count;
}

/// A strip parts columns where two rows at least have words in the columns on both sides,
/// and either a block stands wholly on each side of it or two lines have a tab there (a
/// strip that only indented lines leave free parts nothing, nor one that two stacked lines
/// happen to share).
bool PartsColumns(const QList<SReadLine>& lines, const QList<SBlock>& blocks, const STable& table,
                  qsizetype gutter)
{
    const int x = table.gutters.at(gutter);
    bool before = false, after = false;
    for (qsizetype b = table.firstBlock; b <= table.lastBlock; ++b) {
        const int side = SideOf(lines, blocks.at(b), x, table.nLineHeight);
        before = before || side < 0;
        after = after || side > 0;
    }
    return ((before && after) || TabsAt(lines, table, x) >= 2) &&
           RowsAcross(lines, table, gutter) >= 2;
}

/// The free strips that part columns. Of the strips that fail, the narrowest goes first,
/// and the others are judged again with one column less.
void FindGutters(const QList<SReadLine>& lines, const QList<SBlock>& blocks, int blank,
                 STable* table)
{
    const QList<std::pair<int, int>> strips = FreeStrips(lines, *table, blank);
    QList<int> widths;
    table->gutters.clear();
    for (const auto& [middle, width] : strips) {
        table->gutters.append(middle);
        widths.append(width);
    }
    for (;;) {
        qsizetype narrowest = -1;
        for (qsizetype g = 0; g < table->gutters.size(); ++g) {
            if (!PartsColumns(lines, blocks, *table, g) &&
                (narrowest < 0 || widths.at(g) < widths.at(narrowest)))
                narrowest = g;
        }
        if (narrowest < 0)
            return;
        table->gutters.removeAt(narrowest);
        widths.removeAt(narrowest);
    }
}

bool SameRow(const QRect& a, const QRect& b)
{
    // Centres doubled, so that no halves are lost.
    const int height = std::min(a.height(), b.height());
    return std::abs(a.top() + a.bottom() - b.top() - b.bottom()) <= 2 * kRowTolerance * height;
}

// ---- Lines split between blocks ------------------------------------------------------

/// Pieces of one line that the layout put into two blocks: in a terminal, "a |" went with
/// the lines above and "b" with those below, where the gap after a short line's "|" lines
/// up with the "|" of the next. A line of one block and a line of another at the same height,
/// parted by less than a gap that parts cells by itself (or reaching under it by a blank at
/// most: a "|" read into the next piece), are one line when a line of either block reaches
/// under the other piece; their blocks then are one, its lines from top to bottom where the
/// first of them stood. The columns of a table stand side by side, each within its own.
bool JoinSplitLines(QList<SReadLine>* lines, int blank)
{
    QList<int> merged; // block numbers taken into another block
    // The layout's own blocks: lines of one of them never stand side by side.
    QList<int> layout;
    for (const SReadLine& line : std::as_const(*lines))
        layout.append(line.nBlock);
    // A block's last line ends its paragraph; within a joined block it may not.
    QList<bool> lastOfBlock;
    for (qsizetype i = 0; i < lines->size(); ++i)
        lastOfBlock.append(i + 1 == lines->size() || layout.at(i + 1) != layout.at(i));
    bool joined = false;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        for (qsizetype j = 0; j < lines->size(); ++j) {
            SReadLine& left = (*lines)[i];
            const SReadLine& right = lines->at(j);
            const int gap = right.box.left() - left.box.right() - 1;
            if (j == i || layout.at(j) == layout.at(i) || left.words.isEmpty() ||
                right.words.isEmpty() || gap < -blank || gap >= kStrongGap * blank ||
                !SameRow(left.box, right.box))
                continue;
            // Columns of a table stand side by side, each block's lines within its own; the
            // blocks of a split line reach under each other.
            bool reaching = false;
            for (qsizetype k = 0; k < lines->size() && !reaching; ++k) {
                if (k == i || k == j)
                    continue;
                const QRect& box = lines->at(k).box;
                reaching = (layout.at(k) == layout.at(j) && box.left() < left.box.right()) ||
                           (layout.at(k) == layout.at(i) && box.right() > right.box.left());
            }
            if (!reaching)
                continue;
            // The right piece's block becomes the left one's.
            const int from = right.nBlock, to = left.nBlock;
            left.words.append(right.words);
            left.box |= right.box;
            lines->removeAt(j);
            layout.removeAt(j);
            lastOfBlock.removeAt(j);
            for (SReadLine& line : *lines)
                if (line.nBlock == from)
                    line.nBlock = to;
            if (!merged.contains(to))
                merged.append(to);
            joined = true;
            // The line grew: look for its next piece among all lines again.
            if (j < i)
                --i;
            j = -1;
        }
    }
    if (!joined)
        return false;
    // Each joined block's lines, top to bottom, where its first line stood; the paragraph
    // ends the pieces' blocks had end it no longer, the last line does.
    for (const int block : std::as_const(merged)) {
        QList<SReadLine> own;
        qsizetype first = -1;
        for (qsizetype i = 0; i < lines->size();) {
            if (lines->at(i).nBlock != block) {
                ++i;
                continue;
            }
            if (first < 0)
                first = i;
            own.append(lines->takeAt(i));
            if (lastOfBlock.takeAt(i))
                own.last().bEndsParagraph = false;
        }
        if (own.isEmpty())
            continue;
        std::stable_sort(own.begin(), own.end(), [](const SReadLine& a, const SReadLine& b) {
            return a.box.top() + a.box.bottom() < b.box.top() + b.box.bottom();
        });
        own.last().bEndsParagraph = true;
        for (qsizetype k = 0; k < own.size(); ++k) {
            lines->insert(first + k, own.at(k));
            lastOfBlock.insert(first + k, k + 1 == own.size());
        }
    }
    return true;
}

/// The lines grouped into rows from the top: a line joins the row whose first line stands
/// at its height.
void FindRows(const QList<SReadLine>& lines, STable* table)
{
    QList<qsizetype> order = Indices(table->from, table->to);
    std::stable_sort(order.begin(), order.end(), [&lines](qsizetype a, qsizetype b) {
        return lines.at(a).box.top() + lines.at(a).box.bottom() <
               lines.at(b).box.top() + lines.at(b).box.bottom();
    });
    table->rows.clear();
    for (const qsizetype i : order) {
        if (!table->rows.isEmpty() &&
            SameRow(lines.at(table->rows.last().constFirst()).box, lines.at(i).box))
            table->rows.last().append(i);
        else
            table->rows.append(QList<qsizetype>{i});
    }
}

/// The columns a row has words in, from the left.
QList<int> ColumnsOfRow(const QList<SReadLine>& lines, const STable& table,
                        const QList<qsizetype>& row)
{
    QList<int> columns;
    for (const qsizetype line : row) {
        for (const SReadWord& word : lines.at(line).words) {
            const int column = table.Column(word.box);
            if (!columns.contains(column))
                columns.append(column);
        }
    }
    std::sort(columns.begin(), columns.end());
    return columns;
}

/// Per line: whether its row reaches over several columns.
QList<bool> PairedLines(const QList<SReadLine>& lines, const STable& table)
{
    QList<bool> paired(table.to - table.from, false);
    for (const QList<qsizetype>& row : table.rows) {
        const bool several = ColumnsOfRow(lines, table, row).size() > 1;
        for (const qsizetype line : row)
            paired[line - table.from] = several;
    }
    return paired;
}

/// At least two rows reach over several columns; every block has lines in such rows, and
/// at most a quarter of its lines (one at least: a menu entry without a shortcut) elsewhere.
/// The table's block that starts furthest left.
qsizetype LeftmostBlock(const QList<SReadLine>& lines, const QList<SBlock>& blocks,
                        const STable& table)
{
    qsizetype leftmost = table.firstBlock;
    int left = std::numeric_limits<int>::max();
    for (qsizetype b = table.firstBlock; b <= table.lastBlock; ++b) {
        for (qsizetype i = blocks.at(b).from; i < blocks.at(b).to; ++i) {
            if (lines.at(i).box.left() < left) {
                left = lines.at(i).box.left();
                leftmost = b;
            }
        }
    }
    return leftmost;
}

bool BlocksArePaired(const QList<SReadLine>& lines, const QList<SBlock>& blocks,
                     const STable& table)
{
    const QList<bool> paired = PairedLines(lines, table);
    qsizetype rows = 0;
    for (const QList<qsizetype>& row : table.rows)
        rows += paired.at(row.constFirst() - table.from) ? 1 : 0;
    if (rows < 2)
        return false;
    // The first column may hold lines of its own: a menu's entries without a shortcut, the
    // lines above and below a listing whose columns the layout took apart. Every other
    // column is paired nearly all through.
    const qsizetype firstColumn = LeftmostBlock(lines, blocks, table);
    for (qsizetype b = table.firstBlock; b <= table.lastBlock; ++b) {
        const SBlock& block = blocks.at(b);
        const qsizetype count = block.to - block.from;
        const qsizetype alone = std::count(paired.cbegin() + (block.from - table.from),
                                           paired.cbegin() + (block.to - table.from), false);
        if (alone == count || (b != firstColumn && alone > (count + 3) / 4))
            return false;
    }
    return true;
}

/// Columns of prose (cells of many words) fit a table only one at a time and with every
/// cell beside another: two are an article's columns, and prose that goes on past the rows
/// stands beside the table, not in it.
bool ProseFits(const QList<SReadLine>& lines, const STable& table)
{
    const qsizetype columns = table.gutters.size() + 1;
    QList<qsizetype> words(columns, 0), cells(columns, 0);
    QList<bool> alone(columns, false);
    // Lines of the first column above the first row of cells side by side and below the
    // last (a listing's command and the prompt after it) are no sign of prose columns. A
    // column of prose beside a table goes on below it, and stays prose.
    qsizetype firstRow = -1, lastRow = -1;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        if (ColumnsOfRow(lines, table, table.rows.at(r)).size() > 1) {
            firstRow = firstRow < 0 ? r : firstRow;
            lastRow = r;
        }
    }
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QList<qsizetype>& row = table.rows.at(r);
        const QList<int> occupied = ColumnsOfRow(lines, table, row);
        for (const int column : occupied) {
            ++cells[column];
            const bool outside = r < firstRow || r > lastRow;
            alone[column] = alone.at(column) || (occupied.size() == 1 && !(outside && column == 0));
        }
        for (const qsizetype line : row) {
            for (const SReadWord& word : lines.at(line).words)
                ++words[table.Column(word.box)];
        }
    }
    int prose = 0;
    for (qsizetype c = 0; c < columns; ++c) {
        if (cells.at(c) == 0 || double(words.at(c)) < kProseWords * double(cells.at(c)))
            continue;
        if (alone.at(c) || ++prose > 1)
            return false;
    }
    return true;
}

bool IsTable(const QList<SReadLine>& lines, const QList<SBlock>& blocks, qsizetype first,
             qsizetype last, int blank, STable* table)
{
    // table->nLineHeight is set by the caller.
    table->firstBlock = first;
    table->lastBlock = last;
    table->from = blocks.at(first).from;
    table->to = blocks.at(last).to;
    FindRows(lines, table);
    FindGutters(lines, blocks, blank, table);
    if (table->gutters.isEmpty())
        return false;
    return BlocksArePaired(lines, blocks, *table) && ProseFits(lines, *table);
}

/// The column of each word of a line; a speck goes with the word before it (or after it).
QList<int> WordColumns(const SReadLine& line, const STable& table)
{
    QList<int> columns;
    for (qsizetype w = 0; w < line.words.size(); ++w)
        columns.append(IsSpeck(line, w, table.nLineHeight) ? -1
                                                           : table.Column(line.words.at(w).box));
    for (qsizetype w = 1; w < columns.size(); ++w) {
        if (columns.at(w) < 0)
            columns[w] = columns.at(w - 1);
    }
    for (qsizetype w = columns.size() - 2; w >= 0; --w) {
        if (columns.at(w) < 0)
            columns[w] = columns.at(w + 1);
    }
    // A line of specks only stands where its first one does.
    for (qsizetype w = 0; w < columns.size(); ++w) {
        if (columns.at(w) < 0)
            columns[w] = table.Column(line.words.at(w).box);
    }
    return columns;
}

/// One row as a line: its words by column from the left, a column's first word after as
/// many tabs as it is columns on from the one before (or from the left edge).
SReadLine RowLine(const QList<SReadLine>& lines, const STable& table, const QList<qsizetype>& row)
{
    QList<std::pair<int, SReadWord>> words;
    SReadLine line;
    line.nBlock = lines.at(table.from).nBlock;
    for (const qsizetype i : row) {
        const QList<int> columns = WordColumns(lines.at(i), table);
        for (qsizetype w = 0; w < columns.size(); ++w)
            words.append({std::max(0, columns.at(w)), lines.at(i).words.at(w)});
        line.box |= lines.at(i).box;
    }
    std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.box.left() < b.second.box.left();
    });
    int column = 0;
    for (auto& [wordColumn, word] : words) {
        word.nTabsBefore = wordColumn - column;
        column = wordColumn;
        line.words.append(word);
    }
    return line;
}

QList<SReadLine> RowLines(const QList<SReadLine>& lines, const STable& table)
{
    QList<SReadLine> rows;
    for (const QList<qsizetype>& row : table.rows)
        rows.append(RowLine(lines, table, row));
    rows.last().bEndsParagraph = lines.at(table.to - 1).bEndsParagraph;
    return rows;
}

/// Whether the block stands at the height of one of the others in from..to: a block
/// beside no other has no cell in a row of the table.
bool BesideAnother(const QList<SBlock>& blocks, qsizetype block, qsizetype from, qsizetype to)
{
    for (qsizetype b = from; b <= to; ++b) {
        if (b != block && blocks.at(b).nTop <= blocks.at(block).nBottom &&
            blocks.at(block).nTop <= blocks.at(b).nBottom)
            return true;
    }
    return false;
}

/// Replaces each run of blocks that makes a table by its rows; the longest run from a block
/// on is tried first.
bool ArrangeBlockTables(QList<SReadLine>* lines, int lineHeight, int blank)
{
    const QList<SBlock> blocks = BlocksOf(*lines);
    QList<SReadLine> arranged;
    bool found = false;
    for (qsizetype first = 0; first < blocks.size();) {
        STable table;
        table.nLineHeight = lineHeight;
        qsizetype last = LastApart(*lines, blocks, first);
        while (last > first && (!BesideAnother(blocks, first, first, last) ||
                                !BesideAnother(blocks, last, first, last) ||
                                !IsTable(*lines, blocks, first, last, blank, &table)))
            --last;
        if (last == first) {
            const SBlock& block = blocks.at(first);
            arranged += lines->mid(block.from, block.to - block.from);
            ++first;
            continue;
        }
        arranged += RowLines(*lines, table);
        found = true;
        first = last + 1;
    }
    if (found)
        *lines = arranged;
    return found;
}

// ---- Column gaps within lines ----------------------------------------------------------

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

} // namespace

bool ArrangeTableRows(QList<SReadLine>* lines)
{
    const int lineHeight = MedianHeight(*lines);
    const int blank = NormalBlank(*lines, lineHeight);
    if (blank <= 0)
        return false;
    const bool joined = JoinSplitLines(lines, blank);
    // Columns within lines first: the blocks' cells are parted at their tabs.
    const bool tabs = MarkColumnGaps(lines, lineHeight, blank);
    const bool rows = ArrangeBlockTables(lines, lineHeight, blank);
    return joined || tabs || rows;
}

QString TextOfLines(const QList<SReadLine>& lines)
{
    QString text;
    for (const SReadLine& line : lines) {
        for (qsizetype w = 0; w < line.words.size(); ++w) {
            const SReadWord& word = line.words.at(w);
            if (word.nTabsBefore > 0)
                text += QString(word.nTabsBefore, u'\t');
            else if (w > 0)
                text += u' ';
            text += word.strText;
        }
        text += line.bEndsParagraph ? QStringLiteral("\n\n") : QStringLiteral("\n");
    }
    return text;
}

} // namespace Ocr
