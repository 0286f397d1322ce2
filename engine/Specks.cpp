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

double LineConfidence(const SReadLine& line)
{
    double weighted = 0, characters = 0;
    for (const SReadWord& word : line.words) {
        weighted += double(word.strText.size()) * double(word.fConfidence);
        characters += double(word.strText.size());
    }
    return characters > 0 ? weighted / characters : 0.0;
}

bool IsStreak(const SReadLine& line)
{
    return !line.words.isEmpty() &&
           std::all_of(line.words.cbegin(), line.words.cend(), [](const SReadWord& word) {
               // Marks around the letters ("\"SS\"") do not make a word longer.
               const auto letters = std::count_if(word.strText.cbegin(), word.strText.cend(),
                                                  [](QChar c) { return c.isLetterOrNumber(); });
               return word.fConfidence < kUnsureWord && letters <= kShortWord;
           });
}

} // namespace

bool DropPictureSpecks(QList<SReadLine>& lines)
{
    if (std::none_of(lines.cbegin(), lines.cend(),
                     [](const SReadLine& line) { return LineConfidence(line) >= kSureLine; }))
        return false;
    const qsizetype before = lines.size();
    lines.removeIf(IsStreak);
    return lines.size() != before;
}

} // namespace Ocr
