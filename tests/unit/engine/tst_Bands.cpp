#include "common/TextFixture.h"
#include "engine/Bands.h"
#include "engine/ImagePreparation.h"
#include "engine/TesseractApi.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

#include <atomic>

using Ocr::SBand;
using Ocr::STextLine;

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
    QImage page(left.width() + right.width() + 60, heading.height() + left.height() + 20,
                QImage::Format_RGB32);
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

/// One line of text on white, as prepared: dark on light with a margin of ground.
QImage LinePicture(const QString& text, const QString& family)
{
    int dpi = 0;
    return Ocr::CImagePreparation().Prepare(
        Test::RenderText(text, Test::STextStyle::Light(family, 16)), 96, &dpi);
}

/// The box of the ink of a prepared picture.
QRect InkBox(const QImage& grey)
{
    QRect box;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            if (grey.constScanLine(y)[x] < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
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
        QTest::addColumn<QList<QList<int>>>("expected");

        QTest::newRow("one paragraph, five lines: two and three")
            << Column(0, 0, {1, 1, 1, 1, 1}) << 2 << QList<QList<int>>{{0, 1}, {2, 3, 4}};
        // The cut moves to the paragraph's end rather than part a paragraph.
        QTest::newRow("paragraph end near the middle")
            << Column(0, 0, {1, 1, 1, 1, 2, 2, 2, 2, 2}) << 2
            << QList<QList<int>>{{0, 1, 2, 3}, {4, 5, 6, 7, 8}};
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

        const QList<SBand> bands = Ocr::SplitIntoBands(lines, QRect(0, 0, 1000, 1000), wanted);
        QCOMPARE(LinesOf(bands, lines), expected);
        // No band reaches into a line of another.
        for (int b = 0; b < bands.size(); ++b) {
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

    /// A line is cut only in a gap between words, near its middle; a line without one
    /// stays whole.
    void cutsLinesBetweenWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("cut");

        QTest::newRow("words") << QStringLiteral("Drag a rectangle over a window")
                               << QStringLiteral("DejaVu Sans") << true;
        QTest::newRow("monospace words") << QStringLiteral("git commit --amend --no-edit")
                                         << QStringLiteral("DejaVu Sans Mono") << true;
        // Letters set apart in a monospace font are no word gap.
        QTest::newRow("one long name") << QStringLiteral("ConfigurationManagerFactory")
                                       << QStringLiteral("DejaVu Sans Mono") << false;
        // The only gap lies near an end: cutting there would leave one half to do all.
        QTest::newRow("gap near the end") << QStringLiteral("Internationalisation is")
                                          << QStringLiteral("DejaVu Sans") << false;
    }
    void cutsLinesBetweenWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(bool, cut);

        const QImage line = LinePicture(text, family);
        const QRect box = InkBox(line);
        const int x = Ocr::WordGapNearMiddle(line, box);
        QCOMPARE(x >= 0, cut);
        if (!cut)
            return;
        QVERIFY(x > box.left() + box.width() / 4 && x < box.right() - box.width() / 4);
        // No ink in the column of the cut, nor in the columns beside it.
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int dx = -1; dx <= 1; ++dx)
                QVERIFY2(line.constScanLine(y)[x + dx] >= 128, qPrintable(QString::number(y)));
        }
    }

    /// Few lines on several instances: the last lines are cut in two where that lets all
    /// of them finish sooner; enough bands stay as they are.
    void balancesFewLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("instances");
        QTest::addColumn<int>("pieces");

        QTest::newRow("five lines, two instances") << 5 << 2 << 6;
        QTest::newRow("three lines, two instances") << 3 << 2 << 4;
        QTest::newRow("four lines, two instances") << 4 << 2 << 4;
        QTest::newRow("five lines, four instances") << 5 << 4 << 8;
        QTest::newRow("one line, two instances") << 1 << 2 << 2;
    }
    void balancesFewLines()
    {
        QFETCH(int, lines);
        QFETCH(int, instances);
        QFETCH(int, pieces);

        // Lines as the layout finds them, one band each.
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(FewLines(lines), 96, &dpi);
        QList<STextLine> found;
        QRect rows;
        for (int y = 0; y < page.height(); ++y) {
            const uchar* row = page.constScanLine(y);
            const bool inked = std::any_of(row, row + page.width(), [](uchar v) { return v < 128; });
            if (inked)
                rows |= QRect(0, y, 1, 1);
            if ((!inked || y == page.height() - 1) && rows.isValid()) {
                const QRect ink = InkBox(page.copy(0, rows.top(), page.width(), rows.height()));
                found.append({ink.translated(0, rows.top()), 1, 1});
                rows = QRect();
            }
        }
        QCOMPARE(found.size(), lines);
        const QList<SBand> bands = Ocr::SplitIntoBands(found, page.rect(), lines, 1);
        QCOMPARE(bands.size(), lines);

        const QList<SBand> balanced = Ocr::BalanceBands(bands, found, page, instances);
        QCOMPARE(balanced.size(), pieces);
        // The pieces of a line follow each other, left to right, the later ones going on
        // the same line, and together they cover the line's box.
        for (qsizetype i = 1; i < balanced.size(); ++i) {
            const SBand& before = balanced.at(i - 1);
            const SBand& piece = balanced.at(i);
            if (!piece.bContinuesLine)
                continue;
            QVERIFY(piece.bContinuesParagraph);
            QCOMPARE(piece.rect.left(), before.rect.right() + 1);
            QCOMPARE(piece.rect.top(), before.rect.top());
        }
    }

    /// A few lines read on two instances, the last ones cut in two, give the text of one
    /// instance reading them whole.
    void piecesOfLinesReadLikeWholeLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("instances");

        QTest::newRow("three lines, two instances") << 3 << 2;
        QTest::newRow("five lines, two instances") << 5 << 2;
        QTest::newRow("five lines, four instances") << 5 << 4;
    }
    void piecesOfLinesReadLikeWholeLines()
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
        QString pieces;
        QList<Ocr::SWord> words;
        QCOMPARE(api->Recognize(page, dpi, &pieces, &words), Ocr::S_OK);
        QVERIFY2(api->LastBands() > lines, qPrintable(QString::number(api->LastBands())));
        QCOMPARE(pieces, whole);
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
