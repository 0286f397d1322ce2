#include "engine/ReadingChoice.h"

#include <algorithm>

namespace Ocr {

namespace {

// Readings at least this sure stay as they are. Plain paragraphs and widgets read at 90-97;
// JPEG fringes, coloured links, photographs and odd layouts below it.
constexpr double kSureReading = 90.0;
// A reading that found nothing is replaced only by one at least this sure: a photograph
// read as one block gives marks at 10-50, a list the layout analysis missed its own lines
// at 90 and more.
constexpr double kSureEnoughForEmpty = 60.0;
// Confidences of two readings of one picture differ by a point or two by chance.
constexpr double kClearlySurer = 2.0;
// The other reading must keep this share of the first one's characters: a reading that drops
// a table's header or a gutter of line numbers is surer of what is left.
constexpr double kKeptShare = 0.9;

double Characters(const SReading& reading)
{
    double count = 0;
    for (const SWord& word : reading.words)
        count += double(word.range.nEnd - word.range.nStart);
    return count;
}

/// Words without a letter or a digit: "|", "_", "—", what frames, grid lines and rules give.
int Marks(const SReading& reading)
{
    int marks = 0;
    for (const SWord& word : reading.words) {
        const QStringView text = QStringView(reading.strText)
                                     .mid(word.range.nStart, word.range.nEnd - word.range.nStart);
        marks +=
            std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
    }
    return marks;
}

} // namespace

double ReadingConfidence(const SReading& reading)
{
    double weighted = 0;
    for (const SWord& word : reading.words)
        weighted += double(word.range.nEnd - word.range.nStart) * double(word.fConfidence);
    const double characters = Characters(reading);
    return characters > 0 ? weighted / characters : 0.0;
}

bool WorthAnotherLook(const SReading& reading)
{
    return ReadingConfidence(reading) < kSureReading;
}

bool PreferOtherReading(const SReading& first, const SReading& other)
{
    const double otherConfidence = ReadingConfidence(other);
    if (Characters(first) == 0)
        return Characters(other) > 0 && otherConfidence >= kSureEnoughForEmpty;
    // The plain picture keeps the frames and grid lines the ink map takes out, and Tesseract
    // is sure of the "|" it reads for them.
    return otherConfidence >= ReadingConfidence(first) + kClearlySurer &&
           Characters(other) >= kKeptShare * Characters(first) && Marks(other) <= Marks(first);
}

} // namespace Ocr
