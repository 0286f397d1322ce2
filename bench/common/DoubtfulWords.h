#pragma once

// How well the engine's doubtful words point at its wrong ones, for both accuracy
// benchmarks: every word read is right or wrong against the expected text, and marked or
// not at each confidence threshold.

#include "engine/Layout.h"
#include "engine/OcrEngine.h"
#include "engine/Ref.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

namespace Bench {

/// The words of a reading with Tesseract's confidence in each, read once more through the
/// engine's objects, whose Tesseract layout holds them. text is the reading's text; both stay
/// empty when a step fails.
inline QList<Ocr::SWord> ReadWords(Ocr::IEngine& engine, const QString& path, QString* text)
{
    text->clear();
    Ocr::Ref<Ocr::IDocument> document;
    Ocr::Ref<Ocr::IImages> images;
    Ocr::Ref<Ocr::IImage> image;
    Ocr::Ref<Ocr::ILayout> layout;
    if (Ocr::Failed(engine.CreateDocument(document.Out())) || Ocr::Failed(document->Create(path)) ||
        Ocr::Failed(document->get_Images(images.Out())) ||
        Ocr::Failed(images->get_Item(0, image.Out())) ||
        Ocr::Failed(image->OCR(Ocr::kLanguageSystemDefault)) ||
        Ocr::Failed(image->get_Layout(layout.Out())) || Ocr::Failed(layout->get_Text(text)))
        return {};
    const auto* tesseract = dynamic_cast<const Ocr::CLayout*>(layout.Get());
    return tesseract ? tesseract->Words() : QList<Ocr::SWord>();
}

/// The words of a text between any white space, no-break spaces included: the reader gives
/// those as blanks, which is what the error rates want too.
inline QStringList SplitWords(const QString& text)
{
    return text.simplified().split(u' ', Qt::SkipEmptyParts);
}

/// The text of each word.
inline QStringList WordTexts(const QString& text, const QList<Ocr::SWord>& words)
{
    QStringList texts;
    for (const Ocr::SWord& word : words)
        texts.append(text.mid(word.range.nStart, word.range.nEnd - word.range.nStart));
    return texts;
}

/// For each word read, whether it is wrong: not paired with the same expected word by the
/// alignment of the two word sequences with the fewest edits, so a word is right only in
/// its place.
inline QList<bool> WrongWordsInOrder(const QStringList& expected, const QStringList& read)
{
    const qsizetype n = expected.size(), m = read.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int same = expected.at(i - 1) == read.at(j - 1) ? 0 : 1;
            d[size_t(i)][size_t(j)] =
                std::min({d[size_t(i - 1)][size_t(j - 1)] + same, d[size_t(i - 1)][size_t(j)] + 1,
                          d[size_t(i)][size_t(j - 1)] + 1});
        }
    }
    QList<bool> wrong(m, true);
    for (qsizetype i = n, j = m; i > 0 && j > 0;) {
        const int here = d[size_t(i)][size_t(j)];
        if (expected.at(i - 1) == read.at(j - 1) && here == d[size_t(i - 1)][size_t(j - 1)]) {
            wrong[j - 1] = false;
            --i;
            --j;
        } else if (here == d[size_t(i - 1)][size_t(j - 1)] + 1) {
            --i;
            --j;
        } else if (here == d[size_t(i)][size_t(j - 1)] + 1) {
            --j;
        } else {
            --i;
        }
    }
    return wrong;
}

/// For each word read, whether it is wrong: no expected word is the same and not yet taken
/// by an earlier word read. For pictures whose reading order is no measure (tables, panes
/// side by side), as the bag score of the UI benchmark.
inline QList<bool> WrongWordsInBag(const QStringList& expected, const QStringList& read)
{
    QStringList left = expected;
    QList<bool> wrong;
    for (const QString& word : read) {
        const qsizetype at = left.indexOf(word);
        wrong.append(at < 0);
        if (at >= 0)
            left.removeAt(at);
    }
    return wrong;
}

/// The wrong words and the marked right ones with their confidences, for --show-errors;
/// nothing when there are none.
inline QString WordConfidences(const QList<Ocr::SWord>& words, const QStringList& texts,
                               const QList<bool>& wrong)
{
    QStringList wrongWords, markedRight;
    for (qsizetype i = 0; i < words.size() && i < wrong.size(); ++i) {
        const QString word =
            QStringLiteral("\"%1\" %2").arg(texts.at(i)).arg(words.at(i).fConfidence, 0, 'f', 0);
        if (wrong.at(i))
            wrongWords.append(word);
        else if (words.at(i).fConfidence < Ocr::kDoubtfulConfidence)
            markedRight.append(word);
    }
    QString text;
    if (!wrongWords.isEmpty())
        text += QStringLiteral("    wrong words: %1\n").arg(wrongWords.join(QStringLiteral(", ")));
    if (!markedRight.isEmpty())
        text += QStringLiteral("    right words marked: %1\n")
                    .arg(markedRight.join(QStringLiteral(", ")));
    return text;
}

/// Words read, wrong words, and at each threshold the words marked and the wrong ones
/// among them.
class CDoubtTally
{
public:
    CDoubtTally()
    {
        for (const float threshold :
             {50.0f, 60.0f, 65.0f, 70.0f, 75.0f, 80.0f, 85.0f, 90.0f, Ocr::kDoubtfulConfidence})
            m_marks[threshold] = {};
    }

    /// wrong: for each word, whether it is wrong.
    void Add(const QList<Ocr::SWord>& words, const QList<bool>& wrong)
    {
        for (qsizetype i = 0; i < words.size() && i < wrong.size(); ++i) {
            ++m_nWords;
            m_nWrong += wrong.at(i) ? 1 : 0;
            for (auto& [threshold, marks] : m_marks) {
                if (words.at(i).fConfidence < threshold) {
                    ++marks.nMarked;
                    marks.nMarkedWrong += wrong.at(i) ? 1 : 0;
                }
            }
        }
    }

    /// The report, one line per threshold.
    QString Text() const
    {
        const auto percent = [](int part, int whole) {
            return whole ? QStringLiteral("%1 %").arg(100.0 * part / whole, 5, 'f', 1)
                         : QStringLiteral("    -");
        };
        QString text =
            QStringLiteral("Doubtful words: %1 words read, %2 wrong\n").arg(m_nWords).arg(m_nWrong);
        for (const auto& [threshold, marks] : m_marks) {
            text += QStringLiteral("  confidence below %1%2: %3 marked; wrong words marked "
                                   "(recall) %4 (%5/%6), marked words wrong (precision) %7, "
                                   "right words marked %8\n")
                        .arg(threshold, 2, 'f', 0)
                        .arg(threshold == Ocr::kDoubtfulConfidence ? QStringLiteral(" (engine)")
                                                                   : QString())
                        .arg(marks.nMarked, 4)
                        .arg(percent(marks.nMarkedWrong, m_nWrong))
                        .arg(marks.nMarkedWrong)
                        .arg(m_nWrong)
                        .arg(percent(marks.nMarkedWrong, marks.nMarked))
                        .arg(percent(marks.nMarked - marks.nMarkedWrong, m_nWords - m_nWrong));
        }
        return text;
    }

private:
    struct SMarks
    {
        int nMarked = 0;
        int nMarkedWrong = 0;
    };
    int m_nWords = 0;
    int m_nWrong = 0;
    std::map<float, SMarks> m_marks;
};

} // namespace Bench
