#include "engine/TableRows.h"

#include "engine/TableParts.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace Ocr {

namespace {

using namespace Tables;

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
