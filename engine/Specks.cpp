#include "engine/Specks.h"

#include <algorithm>

namespace Ocr {

namespace {

// A line of words this unsure...
constexpr float kUnsureWord = 40.0f;
// ...and of no more letters and digits than this (a caption's words are longer, or surer)...
constexpr qsizetype kShortWord = 3;
// ...is a streak on a page that has a line at least this sure.
constexpr double kSureLine = 80.0;

// A word of this many letters the dictionary knows is a word, however unsure.
constexpr qsizetype kKnownLetters = 3;

bool IsStreak(const SReadLine& line, const std::function<bool(const QString&)>& known)
{
    return !line.words.isEmpty() &&
           std::all_of(line.words.cbegin(), line.words.cend(), [&known](const SReadWord& word) {
               // Marks around the letters ("\"SS\"") do not make a word longer.
               QString letters;
               for (const QChar c : word.strText) {
                   if (c.isLetterOrNumber())
                       letters += c;
               }
               if (letters.size() >= kKnownLetters && known && known(letters))
                   return false;
               return word.fConfidence < kUnsureWord && letters.size() <= kShortWord;
           });
}

} // namespace

bool DropUmlautDots(QList<SReadLine>& lines)
{
    bool dropped = false;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        SReadLine& line = lines[i];
        const SReadLine& next = lines.at(i + 1);
        if (line.words.size() < 2 || next.words.isEmpty() || next.nBlock != line.nBlock)
            continue;
        const SReadWord& mark = line.words.constLast();
        // What two dots are read as, in the lower half of its own line.
        static const QString kDotMarks =
            QStringLiteral("_.,'`-~\"\u00A8\u00B4\u00B7\u201A\u201C\u201D\u201E");
        if (mark.strText.isEmpty() ||
            std::any_of(mark.strText.cbegin(), mark.strText.cend(),
                        [](QChar c) { return !kDotMarks.contains(c); }) ||
            2 * (mark.box.top() - line.box.top()) < line.box.height())
            continue;
        // Over the first letter of a word of the next line, small beside it and close above
        // it: ending between a quarter of its height above its top and a third of it below.
        // A stop on the line above ends a line's spacing higher.
        const bool dots =
            std::any_of(next.words.cbegin(), next.words.cend(), [&mark](const SReadWord& word) {
                const QRect& box = word.box;
                const int height = box.height();
                const int below = mark.box.bottom() - box.top();
                return 3 * mark.box.height() <= height && mark.box.right() >= box.left() &&
                       mark.box.left() <= box.left() + height && 3 * below <= height &&
                       -4 * below <= height;
            });
        if (!dots)
            continue;
        line.words.removeLast();
        dropped = true;
    }
    return dropped;
}

bool DropPictureSpecks(QList<SReadLine>& lines, const std::function<bool(const QString&)>& known)
{
    if (std::none_of(lines.cbegin(), lines.cend(),
                     [](const SReadLine& line) { return LineConfidence(line) >= kSureLine; }))
        return false;
    const qsizetype before = lines.size();
    lines.removeIf([&known](const SReadLine& line) { return IsStreak(line, known); });
    return lines.size() != before;
}

} // namespace Ocr
