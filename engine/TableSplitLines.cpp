#include "engine/TableParts.h"

#include <algorithm>

namespace Ocr::Tables {

namespace {

/// The lines' layout blocks as they came, and which line is the last of its block.
struct SLayout
{
    QList<int> blocks;
    QList<bool> lastOfBlock;
};

/// Whether lines i and j of other blocks are pieces of one line: at the same height, close,
/// and a line of either block reaching under the other piece.
bool ArePieces(const QList<SReadLine>& lines, const QList<int>& layout, qsizetype i, qsizetype j,
               int blank)
{
    const SReadLine& left = lines.at(i);
    const SReadLine& right = lines.at(j);
    const int gap = right.box.left() - left.box.right() - 1;
    if (j == i || layout.at(j) == layout.at(i) || left.words.isEmpty() || right.words.isEmpty() ||
        gap < -blank || gap >= kStrongGap * blank || !SameRow(left.box, right.box))
        return false;
    // Columns of a table stand side by side, each block's lines within its own; the
    // blocks of a split line reach under each other.
    for (qsizetype k = 0; k < lines.size(); ++k) {
        if (k == i || k == j)
            continue;
        const QRect& box = lines.at(k).box;
        if ((layout.at(k) == layout.at(j) && box.left() < left.box.right()) ||
            (layout.at(k) == layout.at(i) && box.right() > right.box.left()))
            return true;
    }
    return false;
}

/// Joins the pieces of each line, the right one's block becoming the left one's; *merged:
/// the blocks that took others in.
bool JoinPieces(QList<SReadLine>* lines, SLayout* layout, int blank, QList<int>* merged)
{
    bool joined = false;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        for (qsizetype j = 0; j < lines->size(); ++j) {
            if (!ArePieces(*lines, layout->blocks, i, j, blank))
                continue;
            SReadLine& left = (*lines)[i];
            const SReadLine& right = lines->at(j);
            const int from = right.nBlock, to = left.nBlock;
            left.words.append(right.words);
            left.box |= right.box;
            lines->removeAt(j);
            layout->blocks.removeAt(j);
            layout->lastOfBlock.removeAt(j);
            for (SReadLine& line : *lines)
                if (line.nBlock == from)
                    line.nBlock = to;
            if (!merged->contains(to))
                merged->append(to);
            joined = true;
            // The line grew: look for its next piece among all lines again.
            if (j < i)
                --i;
            j = -1;
        }
    }
    return joined;
}

/// Each joined block's lines, top to bottom, where its first line stood; the paragraph
/// ends the pieces' blocks had end it no longer, the last line does.
void SortJoinedBlocks(QList<SReadLine>* lines, const QList<int>& merged, QList<bool>* lastOfBlock)
{
    for (const int block : merged) {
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
            if (lastOfBlock->takeAt(i))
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
            lastOfBlock->insert(first + k, k + 1 == own.size());
        }
    }
}

} // namespace

/// Pieces of one line that the layout put into two blocks: in a terminal, "a |" went with
/// the lines above and "b" with those below, where the gap after a short line's "|" lines
/// up with the "|" of the next. A line of one block and a line of another at the same height,
/// parted by less than a gap that parts cells by itself (or reaching under it by a blank at
/// most: a "|" read into the next piece), are one line when a line of either block reaches
/// under the other piece; their blocks then are one, its lines from top to bottom where the
/// first of them stood. The columns of a table stand side by side, each within its own.
bool JoinSplitLines(QList<SReadLine>* lines, int blank)
{
    // The layout's own blocks: lines of one of them never stand side by side. A block's
    // last line ends its paragraph; within a joined block it may not.
    SLayout layout;
    for (const SReadLine& line : std::as_const(*lines))
        layout.blocks.append(line.nBlock);
    for (qsizetype i = 0; i < lines->size(); ++i)
        layout.lastOfBlock.append(i + 1 == lines->size() ||
                                  layout.blocks.at(i + 1) != layout.blocks.at(i));
    QList<int> merged; // block numbers taken into another block
    if (!JoinPieces(lines, &layout, blank, &merged))
        return false;
    SortJoinedBlocks(lines, merged, &layout.lastOfBlock);
    return true;
}

} // namespace Ocr::Tables
