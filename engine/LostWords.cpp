#include "engine/LostWords.h"

#include <QString>

#include <algorithm>

namespace Ocr {

namespace {

// Words and lines of the other reading this sure are taken.
constexpr float kSureWord = 88.0f;
constexpr double kSureLine = 88.0;
// A line of the first reading below this is far from sure.
constexpr double kUnsureLine = 60.0;
// Boxes that share this much of the smaller one's area stand on the same ink.
constexpr double kSameInk = 0.3;
// A word that is only marks ("|", "_", "—") is what grid lines give: never put in.
bool HoldsLetterOrDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

double Shared(const QRect& a, const QRect& b)
{
    const QRect both = a & b;
    if (both.isEmpty())
        return 0;
    const double smaller = std::min(double(a.width()) * a.height(), double(b.width()) * b.height());
    return smaller > 0 ? double(both.width()) * both.height() / smaller : 0;
}

bool SameRow(const QRect& a, const QRect& b)
{
    const int centre = (b.top() + b.bottom()) / 2;
    return centre >= a.top() && centre <= a.bottom();
}

bool Sure(const SReadLine& line)
{
    return LineConfidence(line) >= kSureLine &&
           std::any_of(line.words.cbegin(), line.words.cend(),
                       [](const SReadWord& word) { return HoldsLetterOrDigit(word.strText); });
}

/// Where a line of its own at box goes: before the first line that stands below it and
/// beside it, else at the end.
qsizetype PlaceFor(const QList<SReadLine>& lines, const QRect& box)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRect& other = lines.at(i).box;
        const bool beside = other.left() <= box.right() && box.left() <= other.right();
        if (beside && other.top() >= (box.top() + box.bottom()) / 2)
            return i;
    }
    return lines.size();
}

/// Puts the sure line in the place of the one line of the first reading on the same ink,
/// where that one is far from sure and covers most of it; false when there is no such line.
bool ReplaceUnsureLine(QList<SReadLine>& lines, const SReadLine& sure)
{
    // Lines of the first reading on the same ink.
    QList<qsizetype> same;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (Shared(lines.at(i).box, sure.box) >= kSameInk)
            same.append(i);
    }
    if (same.size() != 1 || LineConfidence(lines.at(same.constFirst())) >= kUnsureLine ||
        Shared(lines.at(same.constFirst()).box, sure.box) < 2 * kSameInk)
        return false;
    SReadLine& replaced = lines[same.constFirst()];
    const int block = replaced.nBlock;
    const bool ends = replaced.bEndsParagraph;
    replaced = sure;
    replaced.nBlock = block;
    replaced.bEndsParagraph = ends;
    return true;
}

/// Puts a word in among the words of the row it stands in, or as a line of its own.
void PutWord(QList<SReadLine>& lines, const SReadWord& word)
{
    SReadWord put = word;
    put.nTabsBefore = 0;
    put.symbols.clear();
    const auto row = std::find_if(lines.begin(), lines.end(), [&word](const SReadLine& line) {
        return SameRow(line.box, word.box);
    });
    if (row != lines.end()) {
        // A word among the cells of a row goes in as a cell of its own.
        const bool cells = std::any_of(row->words.cbegin(), row->words.cend(),
                                       [](const SReadWord& w) { return w.nTabsBefore > 0; });
        const auto at =
            std::find_if(row->words.begin(), row->words.end(),
                         [&word](const SReadWord& w) { return w.box.left() > word.box.left(); });
        if (cells) {
            if (at != row->words.begin())
                put.nTabsBefore = 1;
            else if (at != row->words.end())
                at->nTabsBefore = std::max(at->nTabsBefore, 1);
        }
        row->words.insert(at, put);
        row->box |= put.box;
        return;
    }
    SReadLine line;
    line.box = put.box;
    line.nBlock = -1;
    line.bEndsParagraph = true;
    line.words.append(put);
    // The next sure word of the same line of the other reading joins it.
    const qsizetype at = PlaceFor(lines, line.box);
    if (at > 0 && lines.at(at - 1).nBlock == -1 && SameRow(lines.at(at - 1).box, put.box)) {
        lines[at - 1].words.append(put);
        lines[at - 1].box |= put.box;
    } else {
        lines.insert(at, line);
    }
}

} // namespace

bool PutBackLostWords(QList<SReadLine>& lines, const QList<SReadLine>& other, int minHeight)
{
    bool changed = false;
    for (const SReadLine& sure : other) {
        if (sure.box.height() < minHeight || !Sure(sure))
            continue;
        if (ReplaceUnsureLine(lines, sure)) {
            changed = true;
            continue;
        }
        for (const SReadWord& word : sure.words) {
            if (word.fConfidence < kSureWord || !HoldsLetterOrDigit(word.strText))
                continue;
            const bool covered =
                std::any_of(lines.cbegin(), lines.cend(), [&word](const SReadLine& line) {
                    return std::any_of(
                        line.words.cbegin(), line.words.cend(),
                        [&word](const SReadWord& mine) { return Shared(mine.box, word.box) > 0; });
                });
            if (covered)
                continue;
            PutWord(lines, word);
            changed = true;
        }
    }
    return changed;
}

} // namespace Ocr
