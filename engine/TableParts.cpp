#include "engine/TableParts.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace Ocr::Tables {

namespace {

// Cells of one row: vertical centres apart by at most this share of the lower cell's height.
constexpr double kRowTolerance = 0.5;

} // namespace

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

bool SameRow(const QRect& a, const QRect& b)
{
    // Centres doubled, so that no halves are lost.
    const int height = std::min(a.height(), b.height());
    return std::abs(a.top() + a.bottom() - b.top() - b.bottom()) <= 2 * kRowTolerance * height;
}

} // namespace Ocr::Tables
