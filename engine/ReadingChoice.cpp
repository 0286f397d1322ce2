#include "engine/ReadingChoice.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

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

/// The text of one of the reading's words.
QStringView WordText(const SReading& reading, const SWord& word)
{
    return QStringView(reading.strText).mid(word.range.nStart, word.range.nEnd - word.range.nStart);
}

bool IsLetterOrDigit(QChar c)
{
    return c.isLetterOrNumber();
}

/// Words without a letter or a digit: "|", "_", "—", what frames, grid lines and rules give.
int Marks(const SReading& reading)
{
    int marks = 0;
    for (const SWord& word : reading.words) {
        const QStringView text = WordText(reading, word);
        marks += std::none_of(text.begin(), text.end(), IsLetterOrDigit);
    }
    return marks;
}

// A word of at least this many letters that the dictionary knows is taken as this sure.
constexpr qsizetype kKnownLetters = 3;
constexpr double kKnownWordSure = 0.9;
// Readings of one picture made in other ways score within a few characters' worth of each
// other by chance (a "|" more, a word split in two): another reading must beat the first by
// this many characters' worth, or this share of the first one's score.
constexpr double kClearlyBetterScore = 8.0;
constexpr double kClearlyBetterShare = 0.2;
// Readings below this are weighed against Tesseract's own: a page read with most words
// above 90 and a few below stays, one read as fragments or marks does not.
constexpr double kDoubtfulReading = 80.0;

// A fuller reading adds at least this share of characters, and is at most this much less sure.
constexpr double kFullerShare = 0.05;
constexpr double kFullerSlack = 3.0;
// ... and keeps this share of the first one's words, or of its characters, in their order.
constexpr double kFullerKept = 0.9;
// Where the first reading left letters out that the other covers, the other may be this much
// less sure, and keep this share: read as a block, a line with a short word far from the rest
// of it reads a little less sure, and a word of it may come out otherwise.
constexpr double kCoveringSlack = 10.0;
constexpr double kCoveringKept = 0.75;

qsizetype LettersAndDigits(const SReading& reading)
{
    qsizetype count = 0;
    for (const SWord& word : reading.words) {
        const QStringView text = WordText(reading, word);
        count += std::count_if(text.begin(), text.end(), IsLetterOrDigit);
    }
    return count;
}

QStringList WordsOf(const SReading& reading)
{
    QStringList words;
    for (const SWord& word : reading.words)
        words.append(WordText(reading, word).toString());
    return words;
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

double ReadingScore(const SReading& reading, const std::function<bool(const QString&)>& known)
{
    double score = 0;
    for (const SWord& word : reading.words) {
        const QString text = WordText(reading, word).toString();
        double sure = double(word.fConfidence) / 100.0;
        QString letters;
        for (const QChar c : text) {
            if (c.isLetter())
                letters += c;
        }
        // A word of the dictionary, its punctuation aside, is likelier right than its
        // confidence says: the engine is unsure of words in odd fonts it reads right.
        if (letters.size() >= kKnownLetters && letters.size() + 2 >= text.size() && known &&
            known(letters))
            sure = std::max(sure, kKnownWordSure);
        const double worth = double(text.size()) * (2.0 * sure - 1.0);
        // Marks alone ("|", "_") are what grid lines and frames give: they never count for
        // a reading, only against it.
        score +=
            std::any_of(text.begin(), text.end(), IsLetterOrDigit) ? worth : std::min(worth, 0.0);
    }
    return score;
}

bool ClearlyBetterScore(double first, double other)
{
    return other > first + std::max(kClearlyBetterScore, kClearlyBetterShare * std::abs(first));
}

bool DoubtfulReading(const SReading& reading)
{
    return ReadingConfidence(reading) < kDoubtfulReading;
}

bool PreferFullerReading(const SReading& first, const SReading& other, bool covers)
{
    const double characters = Characters(first);
    if (characters == 0 || Characters(other) < characters * (1.0 + kFullerShare) ||
        ReadingConfidence(other) <
            ReadingConfidence(first) - (covers ? kCoveringSlack : kFullerSlack))
        return false;
    // What it adds is mostly letters and digits (line numbers, a dim line), not the marks
    // of frames; a brace that comes with them is code.
    const double added = Characters(other) - characters;
    if (double(LettersAndDigits(other) - LettersAndDigits(first)) < added / 2)
        return false;
    // Nearly all of the first reading, in the same order, among the other's words: the
    // longest sequence of words both have in common, in order, holds nine in ten of the
    // first one's words or of its characters (a stray short word such as the "won &" of a
    // gutter read as a block of its own may go, or one long word read a little otherwise).
    const QStringList mine = WordsOf(first), theirs = WordsOf(other);
    struct SKept
    {
        qsizetype nWords = 0;
        qsizetype nCharacters = 0;
        bool operator<(const SKept& other) const { return nCharacters < other.nCharacters; }
    };
    std::vector<SKept> previous(size_t(theirs.size()) + 1), current(previous.size());
    for (const QString& word : mine) {
        for (qsizetype j = 0; j < theirs.size(); ++j) {
            SKept& kept = current[size_t(j) + 1];
            if (word == theirs.at(j)) {
                kept = previous[size_t(j)];
                ++kept.nWords;
                kept.nCharacters += word.size();
            } else {
                kept = std::max(previous[size_t(j) + 1], current[size_t(j)]);
            }
        }
        std::swap(previous, current);
    }
    const SKept& kept = previous.back();
    const double share = covers ? kCoveringKept : kFullerKept;
    return double(kept.nWords) >= share * double(mine.size()) ||
           double(kept.nCharacters) >= share * characters;
}

} // namespace Ocr
