#include "engine/Bands.h"
#include "engine/ImagePreparation.h"
#include "engine/TesseractApi.h"
#include "support/TextFixture.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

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

/// A few lines of a paragraph, as a small selection holds them.
QImage FewLines(int count)
{
    static const QStringList kLines = {
        QStringLiteral("Quillion reads a piece of the screen and"),
        QStringLiteral("puts the text it finds on the clipboard."),
        QStringLiteral("Drag a rectangle over a window, pick the"),
        QStringLiteral("window in front, or a picture you copied."),
        QStringLiteral("The text is ready to paste a moment later."),
    };
    return Test::RenderText(kLines.mid(0, count).join(u'\n'),
                            Test::STextStyle::Light(QStringLiteral("DejaVu Sans"), 18));
}

/// The rows of a grey picture that hold ink, as a rectangle of its whole width.
QRect InkRows(const QImage& grey)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        if (std::any_of(row, row + grey.width(), [](uchar v) { return v < 128; })) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    return top < 0 ? QRect() : QRect(0, top, grey.width(), bottom - top + 1);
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

    /// A band of one line is read as a line, unless the "line" is as tall as several: a
    /// gutter's column of numbers beside the lines of code.
    void marksBandsOfOneLine()
    {
        QList<STextLine> lines = {{QRect(0, 0, 13, 170), 1, 1}};
        for (STextLine line : Column(40, 0, {2, 2, 3, 3, 4, 4})) {
            line.nBlock = 2;
            lines.append(line);
        }
        const QList<SBand> bands = Ocr::SplitIntoBands(lines, QRect(0, 0, 1000, 1000), 8, 2);
        QCOMPARE(bands.size(), lines.size());
        QList<bool> single;
        for (const SBand& band : bands)
            single.append(band.bSingleLine);
        QCOMPARE(single, (QList<bool>{false, true, true, true, true, true, true}));
        // Two lines in a band are no single line.
        const QList<SBand> pairs =
            Ocr::SplitIntoBands(Column(0, 0, {1, 1, 1, 1}), QRect(0, 0, 1000, 1000), 2, 2);
        QCOMPARE(pairs.size(), 2);
        QVERIFY(!pairs.at(0).bSingleLine && !pairs.at(1).bSingleLine);
    }

    /// The cut between two lines moves into the blank rows between them where the layout's
    /// box gave the dots of an "Ö" to the line above.
    void cutsInTheGapBetweenLines()
    {
        const QString text = QStringLiteral("Ändern\nÖffnen");
        // The lines set close, as a list's rows are: two pixels between their ink, magnified
        // by the preparation as a list's small text is.
        const Test::STextStyle style = Test::STextStyle::Light(QStringLiteral("DejaVu Sans"), 15);
        QList<QImage> rows;
        for (const QString& row : text.split(u'\n')) {
            const QImage rendered =
                Test::RenderText(row, style).convertToFormat(QImage::Format_Grayscale8);
            rows.append(rendered.copy(InkRows(rendered)));
        }
        QImage list(std::max(rows.at(0).width(), rows.at(1).width()) + 20,
                    rows.at(0).height() + rows.at(1).height() + 22, QImage::Format_Grayscale8);
        list.fill(255);
        {
            QPainter painter(&list);
            painter.drawImage(10, 10, rows.at(0));
            painter.drawImage(10, 12 + rows.at(0).height(), rows.at(1));
        }
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(list, 96, &dpi);
        QVERIFY(dpi > 96);
        // Each line's ink, as rows.
        QList<QPair<int, int>> runs;
        for (int y = 0, start = -1; y <= page.height(); ++y) {
            const bool inked =
                y < page.height() &&
                std::any_of(page.constScanLine(y), page.constScanLine(y) + page.width(),
                            [](uchar v) { return v < 128; });
            if (inked && start < 0)
                start = y;
            if (!inked && start >= 0) {
                runs.append({start, y - 1});
                start = -1;
            }
        }
        QVERIFY2(runs.size() >= 2, qPrintable(QString::number(runs.size())));
        // The upper line's box as a layout may give it: down to the top of the lower line's
        // letters, the dots of its "Ö" inside it.
        const QPair<int, int> lastRun = runs.constLast();
        const int lowerTop = lastRun.first;
        const QRect upperBox(10, runs.constFirst().first, page.width() - 20,
                             lowerTop - 1 - runs.constFirst().first);
        const QRect lowerBox(10, lowerTop, page.width() - 20, lastRun.second - lowerTop + 1);
        QList<STextLine> lines = {{upperBox, 1, 1}, {lowerBox, 1, 1}};
        QList<SBand> bands = Ocr::SplitIntoBands(lines, page.rect(), 2, 1);
        QCOMPARE(bands.size(), 2);
        Ocr::AlignCutsWithGaps(bands, lines, page);
        QCOMPARE(bands.at(1).rect.top(), bands.at(0).rect.bottom() + 1);
        // No ink on the cut's row, and every run of ink wholly in one band.
        const int cut = bands.at(1).rect.top();
        for (const auto& [top, bottom] : runs)
            QVERIFY2(bottom < cut || top >= cut,
                     qPrintable(QStringLiteral("%1..%2 cut at %3").arg(top).arg(bottom).arg(cut)));
        // The dots go with the lower line.
        const int runsBelow = int(std::count_if(
            runs.cbegin(), runs.cend(), [cut](const auto& run) { return run.first >= cut; }));
        QCOMPARE(runsBelow, 2);
    }

    /// A file list with its selected row, read in one-line bands: the underscore of a name
    /// lies lower than its letters' tails, and stays with its line.
    void bandsKeepUnderscores()
    {
        const QImage list(QFINDTESTDATA("data/selected-row-list.png"));
        QVERIFY(!list.isNull());
        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(api);
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(list, 96, &dpi);
        api->SetInstances(4);
        api->LoadSpares();
        QString text;
        QCOMPARE(api->Recognize(page, dpi, &text), Ocr::S_OK);
        QVERIFY2(api->LastBands() >= 4, qPrintable(QString::number(api->LastBands())));
        QVERIFY2(text.contains(QStringLiteral("invoice_2026-12.pdf")), qPrintable(text));
    }

    /// A dark editor's shell script beside its gutter: the layout takes the gutter's six
    /// numbers for one tall line, which read as a line gave one of them, and read as a page
    /// of its own gave letters.
    void bandsKeepAGutter()
    {
        const QImage script(QFINDTESTDATA("data/shell-gutter-dark.png"));
        QVERIFY(!script.isNull());
        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(api);
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(script, 96, &dpi);
        api->SetInstances(2);
        api->LoadSpares();
        QString text;
        QCOMPARE(api->Recognize(page, dpi, &text), Ocr::S_OK);
        QVERIFY2(api->LastBands() >= 4, qPrintable(QString::number(api->LastBands())));
        const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 6, qPrintable(lines.join(u'|')));
        // Each number before its line, a blank or a cell's tab between them.
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(QString::number(i + 1)) && lines.at(i).at(1).isSpace(),
                     qPrintable(lines.join(u'|')));
    }

    /// A menu of German words, its rows close together: read in one-line bands, the
    /// capitals keep their dots.
    void bandsKeepTheDotsOfCapitals()
    {
        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("deu"), {});
        QVERIFY(api);
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(
            Test::RenderText(QStringLiteral("Ändern\nÖffnen\nÜbernehmen\nÄhnliche Dateien suchen"),
                             Test::STextStyle::Dark(QStringLiteral("DejaVu Sans"), 12)),
            96, &dpi);
        api->SetInstances(4);
        api->LoadSpares();
        QString text;
        QCOMPARE(api->Recognize(page, dpi, &text), Ocr::S_OK);
        QVERIFY2(api->LastBands() >= 4, qPrintable(QString::number(api->LastBands())));
        QVERIFY2(text.contains(QStringLiteral("Öffnen")) &&
                     text.contains(QStringLiteral("Übernehmen")),
                 qPrintable(text));
    }

    /// A few lines read in one-line bands on two and on four instances give the text of one
    /// instance reading them whole.
    void fewLinesReadLikeTheWhole_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("instances");

        QTest::newRow("two lines, two instances") << 2 << 2;
        QTest::newRow("five lines, two instances") << 5 << 2;
        QTest::newRow("five lines, four instances") << 5 << 4;
    }
    void fewLinesReadLikeTheWhole()
    {
        QFETCH(int, lines);
        QFETCH(int, instances);

        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(api);
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(FewLines(lines), 96, &dpi);

        api->SetParallel(false);
        QString whole;
        QCOMPARE(api->Recognize(page, dpi, &whole), Ocr::S_OK);
        QCOMPARE(whole.count(u'\n'), lines - 1);

        api->SetParallel(true);
        api->SetInstances(instances);
        api->LoadSpares();
        QString banded;
        QList<Ocr::SWord> words;
        QCOMPARE(api->Recognize(page, dpi, &banded, &words), Ocr::S_OK);
        QCOMPARE(api->LastBands(), lines);
        QCOMPARE(banded, whole);
        QCOMPARE(words.size(), whole.split(QRegularExpression(QStringLiteral("\\s+"))).size());
    }

    /// Reading in bands on two instances gives the text of one instance reading the page
    /// whole, in the same order.
    void bandsReadLikeTheWholePage()
    {
        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(api);
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(TwoColumnPage(), 96, &dpi);

        api->SetParallel(false);
        QString whole;
        QList<Ocr::SWord> wholeWords;
        QCOMPARE(api->Recognize(page, dpi, &whole, &wholeWords), Ocr::S_OK);
        QCOMPARE(api->LastBands(), 1);

        api->SetParallel(true);
        api->LoadSpares();
        QString banded;
        QList<Ocr::SWord> bandedWords;
        QCOMPARE(api->Recognize(page, dpi, &banded, &bandedWords), Ocr::S_OK);
        QVERIFY2(api->LastBands() > 2, qPrintable(QString::number(api->LastBands())));

        QVERIFY(whole.contains(QStringLiteral("Release notes")));
        QCOMPARE(Test::NormalizedText(banded), Test::NormalizedText(whole));
        // The words stand where the text has them, with the same confidences.
        QCOMPARE(bandedWords.size(), wholeWords.size());
        for (const Ocr::SWord& word : bandedWords) {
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
        api->LoadSpares();
        std::atomic<int> asked{0};
        QString text;
        const auto cancelled = [&asked] { return ++asked > 3; };
        QCOMPARE(api->Recognize(page, dpi, &text, nullptr, cancelled), Ocr::E_ABORT);
        QVERIFY(api->LastBands() > 1);
        // The instances are usable again afterwards.
        QCOMPARE(api->Recognize(page, dpi, &text), Ocr::S_OK);
        QVERIFY(text.contains(QStringLiteral("search box")));
        api->DropSpares();
        QCOMPARE(api->Recognize(page, dpi, &text), Ocr::S_OK);
        QCOMPARE(api->LastBands(), 1);
    }
};

QTEST_MAIN(CBandsTest)
#include "tst_Bands.moc"
