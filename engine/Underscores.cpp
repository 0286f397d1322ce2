#include "engine/Underscores.h"

#include "engine/Ink.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace Ocr {

namespace {

/// The columns [*left, *right] of the gap between two words of a line where the letters'
/// bodies leave off; false when there is none of one or two characters' room. The words'
/// boxes may take the underscore in, so the gap is found from the boxes' meeting point
/// outwards. bodyFree: whether a column holds no ink of the letters' bodies.
bool FindGap(const std::function<bool(int)>& bodyFree, int height, const QRect& before,
             const QRect& after, int* left, int* right)
{
    // Where the two words meet; a first word's box can reach over the second one's, so the
    // search starts where the second one begins and may go back a character.
    const int limit = before.left() + before.width() / 2;
    *left = after.left() <= before.right() ? after.left() - 1 : (before.right() + after.left()) / 2;
    while (*left > limit && *left > after.left() - height && !bodyFree(*left))
        --*left;
    if (*left <= limit || !bodyFree(*left))
        return false;
    *right = *left;
    while (*left - 1 > limit && bodyFree(*left - 1))
        --*left;
    while (*right + 1 < after.right() - after.width() / 2 && bodyFree(*right + 1))
        ++*right;
    // One or two characters' room at most; a gap between table cells is wider.
    return *right - *left + 1 >= 2 && *right - *left + 1 <= 2 * height;
}

/// Whether a stroke on row y, its lowest row bottom, lies nearer this line's letters than
/// the line below: the dots and accents of the next line's capitals lie in the same place
/// but close above their own letters.
bool NearerOwnLetters(const SInk& ink, const QRect& line, const QRect& before, const QRect& after,
                      int left, int right, int y, int bottom)
{
    const int height = line.height();
    int letters = INT_MIN;
    for (const QRect& word : {before, after}) {
        const int from = word == before ? word.right() - word.width() / 4 : word.left();
        const int to = word == before ? word.right() : word.left() + word.width() / 4;
        for (int x = std::max(from, 0); x <= to; ++x) {
            for (int row = y - 1; row >= line.top(); --row) {
                if (ink.At(x, row)) {
                    letters = std::max(letters, row);
                    break;
                }
            }
        }
    }
    int below = bottom + 1;
    while (below <= bottom + height && ink.Share(left, right, below) == 0.0)
        ++below;
    return letters != INT_MIN && (y - letters - 1) <= (below - bottom - 1) + 3;
}

/// Whether the stroke that runs along most of the gap [left, right] on row y is an
/// underscore: thin, short, free around, near its own line and no underline.
bool IsUnderscoreAt(const SInk& ink, const QRect& line, const QRect& before, const QRect& after,
                    int left, int right, int y)
{
    const int height = line.height();
    const int lowest = line.bottom() + height / 3;
    // Thin, with free rows under it: not the top of a letter of the line below.
    int bottom = y;
    while (bottom + 1 <= lowest && ink.Share(left, right, bottom + 1) >= 0.5)
        ++bottom;
    if (bottom - y + 1 > std::max(2, height / 6) || ink.Share(left, right, bottom + 1) > 0.2)
        return false;
    // The stroke's whole length on its row: much longer than the gap, it is a rule or an
    // underline; with ink right under it, the top bar of a letter of the line below.
    int strokeLeft = left, strokeRight = right;
    while (strokeLeft > 0 && ink.At(strokeLeft - 1, y))
        --strokeLeft;
    while (strokeRight + 1 < ink.grey.width() && ink.At(strokeRight + 1, y))
        ++strokeRight;
    if (strokeRight - strokeLeft + 1 > right - left + 1 + height / 2)
        return false;
    if (!ink.Blank(strokeLeft - 1, strokeRight + 1, bottom + 1, bottom + 3))
        return false;
    if (!NearerOwnLetters(ink, line, before, after, left, right, y, bottom))
        return false;
    // Not an underline: under the middles of both words the row is mostly free.
    const auto middle = [](const QRect& word) {
        return std::pair{word.left() + word.width() / 4, word.right() - word.width() / 4};
    };
    const auto [l1, r1] = middle(before);
    const auto [l2, r2] = middle(after);
    for (int dy = -1; dy <= 1; ++dy) {
        if (ink.Share(l1, r1, y + dy) >= 0.6 || ink.Share(l2, r2, y + dy) >= 0.6)
            return false;
    }
    return true;
}

/// Whether the gap between two words of a line holds an underscore.
bool UnderscoreBetween(const SInk& ink, const QRect& line, const QRect& before, const QRect& after)
{
    const int height = line.height();
    const int bodyBottom = line.top() + height * 6 / 10;
    const auto bodyFree = [&](int x) { return ink.Blank(x, x, line.top(), bodyBottom); };
    int left = 0, right = 0;
    if (!FindGap(bodyFree, height, before, after, &left, &right))
        return false;
    // The stroke lies in the lower part of the line or under it: a line without descenders
    // ends at its baseline, and an underscore hangs lower than descenders do.
    const int lowest = line.bottom() + height / 3;
    for (int y = bodyBottom + 1; y <= lowest; ++y) {
        // One stroke along most of the gap (the dots of an "Ä" below are two).
        if (ink.Run(left, right, y) * 10 >= (right - left + 1) * 6)
            return IsUnderscoreAt(ink, line, before, after, left, right, y);
    }
    return false;
}

} // namespace

bool JoinUnderscoredWords(QList<SReadLine>& lines, const QImage& grey)
{
    if (grey.isNull() || grey.format() != QImage::Format_Grayscale8)
        return false;
    const SInk ink(grey);
    bool joined = false;
    for (SReadLine& line : lines) {
        for (qsizetype w = 0; w + 1 < line.words.size();) {
            SReadWord& before = line.words[w];
            const SReadWord& after = line.words.at(w + 1);
            if (after.nTabsBefore == 0 && !before.strText.isEmpty() && !after.strText.isEmpty() &&
                UnderscoreBetween(ink, line.box, before.box, after.box)) {
                before.strText += u'_' + after.strText;
                before.box |= after.box;
                before.fConfidence = std::min(before.fConfidence, after.fConfidence);
                line.words.removeAt(w + 1);
                joined = true;
                continue;
            }
            ++w;
        }
    }
    return joined;
}

} // namespace Ocr
