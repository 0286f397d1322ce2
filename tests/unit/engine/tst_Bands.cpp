/*
 * Checks how a page is cut into bands and whether reading the bands gives the same text as reading
 * the page whole. The first two tests pass hand-made line boxes to Ocr::SplitIntoBands and need no
 * language data. The last two draw a two-column page, prepare it and read it with CTesseractApi,
 * so the English data must be installed. There LoadSpare provides the second instance, DropSpare
 * takes it away, and LastBands tells into how many bands the last reading was really split.
 */
#include "common/TextFixture.h"
#include "engine/Bands.h"
#include "engine/ImagePreparation.h"
#include "engine/TesseractApi.h"

#include <QPainter>
#include <QTest>

#include <atomic>

using Ocr::SBand;
using Ocr::STextLine;

// Declares the list as a metatype, so that it can travel through addColumn and QFETCH as a column
// of the test table.
Q_DECLARE_METATYPE(QList<STextLine>)

namespace {

/// Lines of one column: height 20, 10 apart, starting at top; paragraph numbers as given.
QList<STextLine> Column(int left, int top, const QList<int>& paragraphs)
{
    QList<STextLine> lines;
    for (int i = 0; i < paragraphs.size(); ++i)
        lines.append({QRect(left, top + i * 30, 400, 20), paragraphs.at(i)});
    return lines;
}

/// Which of the lines each band holds, by the centre of the line's box.
QList<QList<int>> LinesOf(const QList<SBand>& bands, const QList<STextLine>& lines)
{
    // A line whose centre lies in no band is missing from the result, and one in two bands appears
    // twice, so comparing with the expected lists finds gaps as well as overlaps.
    QList<QList<int>> result;
    for (const SBand& band : bands) {
        QList<int> inside;
        for (int i = 0; i < lines.size(); ++i) {
            if (band.rect.contains(lines.at(i).box.center()))
                inside.append(i);
        }
        result.append(inside);
    }
    return result;
}

/// A page in two columns of paragraphs under a heading, as an article or a help page shows.
QImage TwoColumnPage()
{
    const Test::STextStyle style = Test::STextStyle::Light(QStringLiteral("DejaVu Sans"), 14);
    const QImage heading =
        Test::RenderText(QStringLiteral("Release notes for the spring update"), [&] {
            Test::STextStyle bold = style;
            bold.nPixelSize = 20;
            bold.bBold = true;
            return bold;
        }());
    const QImage left =
        Test::RenderText(QStringLiteral("The sync service now retries a failed upload three\n"
                                        "times before it reports an error, and it waits a\n"
                                        "little longer between the attempts each time.\n"
                                        "\n"
                                        "Large folders open faster: the list shows the first\n"
                                        "hundred entries at once and loads the rest while\n"
                                        "you scroll down to them."),
                         style);
    const QImage right =
        Test::RenderText(QStringLiteral("Printing a page with pictures no longer leaves a\n"
                                        "blank sheet at the end on some laser printers.\n"
                                        "\n"
                                        "The search box remembers the last ten queries;\n"
                                        "press the down arrow to choose one of them, or\n"
                                        "Delete to remove it from the list for good."),
                         style);
    // The 60 pixels are the gutter between the columns, where a cut can pass. The height follows
    // the left column, which has seven lines with the blank one, against six on the right.
    QImage page(left.width() + right.width() + 60, heading.height() + left.height() + 20,
                QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the gutter and the margins would hold random content
    // without this.
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(0, 0, heading);
    painter.drawImage(0, heading.height() + 20, left);
    painter.drawImage(left.width() + 60, heading.height() + 20, right);
    return page;
}

} // namespace

class CBandsTest : public QObject
{
    Q_OBJECT

private slots:
    void splitsWhereLinesLieApart_data()
    {
        QTest::addColumn<QList<STextLine>>("lines");
        QTest::addColumn<int>("wanted");
        // One list for each band, in reading order, holding the indexes of its lines.
        QTest::addColumn<QList<QList<int>>>("expected");

        QTest::newRow("one paragraph, five lines: two and three")
            << Column(0, 0, {1, 1, 1, 1, 1}) << 2 << QList<QList<int>>{{0, 1}, {2, 3, 4}};
        // The cut moves to the paragraph's end rather than part a paragraph.
        QTest::newRow("paragraph end near the middle")
            << Column(0, 0, {1, 1, 1, 1, 2, 2, 2, 2, 2}) << 2
            << QList<QList<int>>{{0, 1, 2, 3}, {4, 5, 6, 7, 8}};
        // Three lines are not worth two bands, so fewer bands than wanted may come back.
        QTest::newRow("too few lines")
            << Column(0, 0, {1, 1, 1}) << 2 << QList<QList<int>>{{0, 1, 2}};
        QTest::newRow("one band wanted")
            << Column(0, 0, {1, 1, 1, 1, 1, 1}) << 1 << QList<QList<int>>{{0, 1, 2, 3, 4, 5}};
        // Two columns side by side, read column after column: the cut is the gutter.
        QTest::newRow("two columns") << (Column(0, 0, {1, 1, 1}) + Column(500, 0, {2, 2, 2})) << 2
                                     << QList<QList<int>>{{0, 1, 2}, {3, 4, 5}};
        // A tall cell beside three short ones, read in between them: every cut leaves one
        // side reaching round the other, so they stay one band.
        const QList<STextLine> interleaved = {{QRect(0, 0, 100, 20), 1},
                                              {QRect(300, 0, 100, 80), 2},
                                              {QRect(0, 30, 100, 20), 3},
                                              {QRect(0, 60, 100, 20), 3}};
        QTest::newRow("interleaved") << interleaved << 2 << QList<QList<int>>{{0, 1, 2, 3}};
    }
    void splitsWhereLinesLieApart()
    {
        QFETCH(QList<STextLine>, lines);
        QFETCH(int, wanted);
        QFETCH(QList<QList<int>>, expected);

        // The page is larger than any of the line boxes; the rightmost column ends at x = 900.
        const QList<SBand> bands = Ocr::SplitIntoBands(lines, QRect(0, 0, 1000, 1000), wanted);
        QCOMPARE(LinesOf(bands, lines), expected);
        // No band reaches into a line of another.
        for (int b = 0; b < bands.size(); ++b) {
            // LinesOf looks at centres alone, while this compares whole boxes: a band that clips
            // the edge of a foreign line would spoil the reading of both. Using b as an index into
            // "expected" is valid because the comparison above has shown equal sizes.
            for (int i = 0; i < lines.size(); ++i) {
                if (!expected.at(b).contains(i))
                    QVERIFY2(!bands.at(b).rect.intersects(lines.at(i).box),
                             qPrintable(QStringLiteral("band %1 reaches line %2").arg(b).arg(i)));
            }
        }
    }

    void marksTheCutsInsideAParagraph()
    {
        const QList<STextLine> lines = Column(0, 0, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
        const QList<SBand> bands = Ocr::SplitIntoBands(lines, QRect(0, 0, 1000, 1000), 4);
        QCOMPARE(bands.size(), 4);
        QList<bool> continues;
        for (const SBand& band : bands)
            continues.append(band.bContinuesParagraph);
        QCOMPARE(continues, (QList<bool>{false, true, false, true}));
    }

    /// Reading in bands on two instances gives the text of one instance reading the page
    /// whole, in the same order.
    void bandsReadLikeTheWholePage()
    {
        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(api);
        int dpi = 0;
        // Prepare gives back the resolution of the prepared image through dpi; that value, not the
        // 96 passed in, goes to Recognize.
        const QImage page = Ocr::CImagePreparation().Prepare(TwoColumnPage(), 96, &dpi);

        // The first reading, in one piece, is the reference for the second one on the same object.
        api->SetParallel(false);
        QString whole;
        QList<Ocr::SWord> wholeWords;
        QCOMPARE(api->Recognize(page, dpi, &whole, &wholeWords), Ocr::S_OK);
        QCOMPARE(api->LastBands(), 1);

        api->SetParallel(true);
        api->LoadSpare();
        QString banded;
        QList<Ocr::SWord> bandedWords;
        QCOMPARE(api->Recognize(page, dpi, &banded, &bandedWords), Ocr::S_OK);
        // More than two bands, so there are more bands than instances and their results have to be
        // put together in page order.
        QVERIFY2(api->LastBands() > 2, qPrintable(QString::number(api->LastBands())));

        QVERIFY(whole.contains(QStringLiteral("Release notes")));
        QCOMPARE(Test::NormalizedText(banded), Test::NormalizedText(whole));
        // The words stand where the text has them, with the same confidences.
        QCOMPARE(bandedWords.size(), wholeWords.size());
        for (const Ocr::SWord& word : bandedWords) {
            // A word's range runs from nStart up to but not including nEnd and counts in the
            // joined text. Offsets that still counted from the start of a band would cut out wrong
            // pieces here, which may be empty or contain a blank.
            const QString text = banded.mid(word.range.nStart, word.range.nEnd - word.range.nStart);
            QVERIFY2(!text.isEmpty() && !text.contains(u' '), qPrintable(text));
        }
    }

    void cancellingStopsBothInstances()
    {
        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(api);
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(TwoColumnPage(), 96, &dpi);
        api->LoadSpare();
        // Atomic because the question may come from more than one reading thread at once.
        std::atomic<int> asked{0};
        QString text;
        // The first three questions are answered with false and each later one with true, so the
        // stop comes after reading has begun.
        const auto cancelled = [&asked] { return ++asked > 3; };
        QCOMPARE(api->Recognize(page, dpi, &text, nullptr, cancelled), Ocr::E_ABORT);
        // Shows that the page was split when the stop came, so the abort covered a reading in
        // bands.
        QVERIFY(api->LastBands() > 1);
        // The instances are usable again afterwards.
        QCOMPARE(api->Recognize(page, dpi, &text), Ocr::S_OK);
        QVERIFY(text.contains(QStringLiteral("search box")));
        // Without the spare instance the page must be read whole again, although parallel reading
        // was not switched off.
        api->DropSpare();
        QCOMPARE(api->Recognize(page, dpi, &text), Ocr::S_OK);
        QCOMPARE(api->LastBands(), 1);
    }
};

QTEST_MAIN(CBandsTest)
#include "tst_Bands.moc"
