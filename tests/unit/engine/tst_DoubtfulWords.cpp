/*
 * Tests doubtful words at three levels. Word lists with confidences are placed in tidied text and
 * compared as start, end and confidence; a hand-made layout is asked for its words below the
 * threshold; and pictures with one smeared word are saved to a file and read by the engine. The
 * picture test joins the helpers: RenderWithBlurredWord makes its input, Tokens splits what was
 * read, and the ranges the engine marks must equal those of the tokens that are not clear words.
 * Ranges are half-open offsets into the text.
 */
#include "engine/Layout.h"
#include "engine/Ref.h"
#include "engine/TesseractApi.h"
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"
#include "support/TextFixture.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <tuple>
#include <utility>

using Test::STextStyle;

// Lets the style travel through a QVariant, which QTest::addColumn and QFETCH need for a column of
// this type.
Q_DECLARE_METATYPE(STextStyle)

namespace {

using WordList = QList<std::pair<QString, float>>;
/// Start, end and confidence of each word.
using Spans = QList<std::tuple<int, int, float>>;

Spans SpansOf(const QList<Ocr::SWord>& words)
{
    // Tuples bring their own comparison, so QCOMPARE can match the whole list at once, order
    // included.
    Spans spans;
    for (const Ocr::SWord& word : words)
        spans.append({int(word.range.nStart), int(word.range.nEnd), word.fConfidence});
    return spans;
}

/// The picture of text with one word smeared past reading: shrunk to a third and blown up
/// again, so Tesseract sees a blot of the word's size where the word was.
QImage RenderWithBlurredWord(const QString& text, const QString& word, const STextStyle& style)
{
    QImage image = Test::RenderText(text, style);
    QFont font(style.strFamily);
    font.setPixelSize(style.nPixelSize);
    const QFontMetrics metrics(font);
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Finds the first match in each line, also inside a longer word, so a line is smeared at
        // most once while several lines may be.
        const qsizetype at = lines.at(i).indexOf(word);
        if (at < 0)
            continue;
        // The word's place is measured, not searched for in the picture, so font, margin and line
        // spacing here must agree with how Test::RenderText draws, or the smear misses the word.
        const QRect rect(style.nMargin + metrics.horizontalAdvance(lines.at(i).left(at)),
                         style.nMargin + i * metrics.lineSpacing(), metrics.horizontalAdvance(word),
                         metrics.lineSpacing());
        const QImage part = image.copy(rect);
        // A part of 48 by 15 pixels shrinks to 16 by 5 and grows back to 48 by 15, so the detail
        // is gone but the blot covers the same rectangle.
        const QImage blurred =
            part.scaled(part.size() / 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .scaled(part.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&image);
        painter.drawImage(rect.topLeft(), blurred);
    }
    return image;
}

/// Each blank-separated word of text with its range.
QList<std::pair<QString, Ocr::SRange>> Tokens(const QString& text)
{
    QList<std::pair<QString, Ocr::SRange>> tokens;
    qsizetype start = -1;
    // Runs one step past the end, where the end counts as a blank, so a word that closes the text
    // is appended too. For "ab c" this gives {0, 2} at i = 2 and {3, 4} at i = 4; the size check
    // must come before text.at(i).
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool blank = i == text.size() || text.at(i).isSpace();
        if (!blank && start < 0)
            start = i;
        if (blank && start >= 0) {
            tokens.append({text.mid(start, i - start), Ocr::SRange{start, i}});
            start = -1;
        }
    }
    return tokens;
}

} // namespace

class CDoubtfulWordsTest : public QObject
{
    Q_OBJECT
private slots:
    // The expected spans count in the text after TidyText, not in the raw text of the first
    // column.
    void wordsArePlacedInTheTidiedText_data()
    {
        QTest::addColumn<QString>("tesseractText");
        QTest::addColumn<WordList>("words");
        QTest::addColumn<Spans>("spans");

        // Tidied, this reads "Order 4711", an empty line, "paid": the blank line in the middle
        // stays, so two line breaks at 10 and 11 put "paid" at 12.
        QTest::newRow("lines and blank lines dropped at both ends")
            << QStringLiteral("\n \nOrder 4711  \n\npaid \n\n\n")
            << WordList{{QStringLiteral("Order"), 95.f},
                        {QStringLiteral("4711"), 40.f},
                        {QStringLiteral("paid"), 90.f}}
            << Spans{{0, 5, 95.f}, {6, 10, 40.f}, {12, 16, 90.f}};
        QTest::newRow("indented line keeps its blanks")
            << QStringLiteral("a\n   b c")
            << WordList{{QStringLiteral("b"), 50.f}, {QStringLiteral("c"), 60.f}}
            << Spans{{5, 6, 50.f}, {7, 8, 60.f}};
        QTest::newRow("word inside an earlier word is not taken")
            << QStringLiteral("banana ana") << WordList{{QStringLiteral("ana"), 30.f}}
            << Spans{{7, 10, 30.f}};
        QTest::newRow("repeated word, each in its place")
            << QStringLiteral("the the\nthe")
            << WordList{{QStringLiteral("the"), 1.f},
                        {QStringLiteral("the"), 2.f},
                        {QStringLiteral("the"), 3.f}}
            << Spans{{0, 3, 1.f}, {4, 7, 2.f}, {8, 11, 3.f}};
        // A failed search for "gone" must not move the place from which "right" is looked for, or
        // "right" would be lost as well.
        QTest::newRow("word the text lacks costs only itself")
            << QStringLiteral("left right")
            << WordList{{QStringLiteral("left"), 1.f},
                        {QStringLiteral("gone"), 2.f},
                        {QStringLiteral("right"), 3.f}}
            << Spans{{0, 4, 1.f}, {5, 10, 3.f}};
        // Offsets count UTF-16 units: the letter beyond 16 bits takes two, so with its "x" the
        // word spans 6 to 9 and the next one starts at 10.
        QTest::newRow("umlauts and a letter beyond 16 bits")
            << QStringLiteral("Größe \U0001D400x Straße")
            << WordList{{QStringLiteral("Größe"), 1.f},
                        {QStringLiteral("\U0001D400x"), 2.f},
                        {QStringLiteral("Straße"), 3.f}}
            << Spans{{0, 5, 1.f}, {6, 9, 2.f}, {10, 16, 3.f}};
        QTest::newRow("blank around a word read")
            << QStringLiteral("x  y") << WordList{{QStringLiteral(" y "), 1.f}}
            << Spans{{3, 4, 1.f}};
        QTest::newRow("empty word skipped")
            << QStringLiteral("x") << WordList{{QString(), 1.f}, {QStringLiteral("x"), 2.f}}
            << Spans{{0, 1, 2.f}};
    }
    void wordsArePlacedInTheTidiedText()
    {
        QFETCH(QString, tesseractText);
        QFETCH(WordList, words);
        QFETCH(Spans, spans);
        const QString text = Ocr::CTesseractApi::TidyText(tesseractText);

        const QList<Ocr::SWord> placed = Ocr::CTesseractApi::PlaceWords(text, words);

        QCOMPARE(SpansOf(placed), spans);
    }

    void layoutReportsTheWordsBelowTheThreshold()
    {
        // The largest float under the threshold, so the test pins the limit itself: this value is
        // doubtful, while a confidence equal to the threshold is not.
        const float below = std::nextafter(Ocr::kDoubtfulConfidence, 0.f);
        const Ocr::Ref<Ocr::CLayout> layout(new Ocr::CLayout(
            QStringLiteral("a b c d"), {{{0, 1}, 0.f, {}, 0, 0},
                                        {{2, 3}, below, {}, 0, 0},
                                        {{4, 5}, Ocr::kDoubtfulConfidence, {}, 0, 0},
                                        {{6, 7}, 100.f, {}, 0, 0}}));
        // Starts with a range no word has, which shows that the call replaces the list's content
        // instead of adding to it.
        QList<Ocr::SRange> ranges{{9, 9}};

        QCOMPARE(layout->get_DoubtfulWords(&ranges), Ocr::S_OK);
        QCOMPARE(layout->get_DoubtfulWords(nullptr), Ocr::E_POINTER);

        QCOMPARE(ranges, (QList<Ocr::SRange>{{0, 1}, {2, 3}}));
    }

    void blurredWordIsDoubtfulAndClearWordsAreNot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("blurred");
        QTest::addColumn<STextStyle>("style");
        QTest::newRow("number inside a line")
            << QStringLiteral("Customer number 58302 confirmed today") << QStringLiteral("58302")
            << STextStyle::Light(QStringLiteral("DejaVu Sans"), 13);
        QTest::newRow("code on the second line")
            << QStringLiteral("Your order has been shipped.\nTracking code QX7742 arrives Friday")
            << QStringLiteral("QX7742")
            << STextStyle::Light(QStringLiteral("Liberation Serif"), 12);
        QTest::newRow("first word, dark theme")
            << QStringLiteral("Invoice 2024-118 is overdue") << QStringLiteral("Invoice")
            << STextStyle::Dark(QStringLiteral("DejaVu Sans Mono"), 15);
    }
    void blurredWordIsDoubtfulAndClearWordsAreNot()
    {
        QFETCH(QString, text);
        QFETCH(QString, blurred);
        QFETCH(STextStyle, style);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SaveBitmapAsTiff(RenderWithBlurredWord(text, blurred, style), path);
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        QList<Ocr::SRange> doubtful;

        const QString read = RecognizeFile(engine, path, &doubtful);

        // simplified() turns line breaks into single blanks, so one split covers several lines.
        // removeOne takes out a single copy: "Customer number 58302 confirmed today" leaves four
        // clear words.
        QStringList clear = text.simplified().split(u' ');
        clear.removeOne(blurred);
        QStringList marked;
        for (const Ocr::SRange& range : doubtful)
            marked.append(read.mid(range.nStart, range.nEnd - range.nStart));
        // Both values go into one arg() call, so a "%2" that happens to be in the read text is not
        // taken for a placeholder.
        const QString seen = QStringLiteral("read \"%1\", marked \"%2\"")
                                 .arg(read, marked.join(QStringLiteral("\", \"")));
        // Every clear word is read right and left alone; whatever became of the blurred one
        // is marked, word for word.
        const QList<std::pair<QString, Ocr::SRange>> tokens = Tokens(read);
        int clearRead = 0;
        QList<Ocr::SRange> garbled;
        for (const auto& [token, range] : tokens) {
            // A clear word that was misread fails twice over: it is missing from the count and its
            // range joins the garbled ones. The blurred word lands there even if it was read
            // right, so it must be marked in any case.
            if (clear.contains(token))
                ++clearRead;
            else
                garbled.append(range);
        }
        QVERIFY2(clearRead == clear.size(), qPrintable(seen));
        // Without this, a blurred word that vanished from the text would leave both lists empty,
        // and the comparison below would pass with nothing tested.
        QVERIFY2(!garbled.isEmpty(), qPrintable(seen));
        // Compares order and exact bounds: if the blot is read as two tokens, both must be marked,
        // each with its own range.
        QVERIFY2(doubtful == garbled, qPrintable(seen));
    }
};

// Creates the application object that font metrics need before any test runs. The class is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(CDoubtfulWordsTest)
#include "tst_DoubtfulWords.moc"
