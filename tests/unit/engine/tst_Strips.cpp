#include "engine/ImagePreparation.h"
#include "engine/Strips.h"
#include "engine/TesseractApi.h"
#include "support/TextFixture.h"

#include <QPainter>
#include <QTest>

#include <cmath>

#include <atomic>
#include <cstring>

using Ocr::SStrip;

Q_DECLARE_METATYPE(QList<SStrip>)

namespace {

constexpr int kWidth = 100;

/// Runs of rows, each as {rows, ink}: ink black pixels at the start of each of the rows.
using Rows = QList<std::pair<int, int>>;

/// A white picture kWidth wide with the rows' ink drawn in black.
QImage Drawn(const Rows& rows)
{
    int height = 0;
    for (const auto& [count, ink] : rows)
        height += count;
    QImage picture(kWidth, height, QImage::Format_Grayscale8);
    picture.fill(255);
    int y = 0;
    for (const auto& [count, ink] : rows) {
        for (int i = 0; i < count; ++i, ++y)
            std::memset(picture.scanLine(y), 0, size_t(ink));
    }
    return picture;
}

/// Paragraphs of a help page, one under the other: a picture taller than it is wide.
QImage TallPage()
{
    const Test::STextStyle style = Test::STextStyle::Light(QStringLiteral("DejaVu Sans"), 14);
    return Test::RenderText(QStringLiteral("Backups run every night at two o'clock and keep\n"
                                           "the last thirty days of every folder you chose.\n"
                                           "\n"
                                           "A file that changed while it was copied is\n"
                                           "copied again at the end of the same run.\n"
                                           "\n"
                                           "The log lists each folder with the number of\n"
                                           "files copied, skipped and failed that night.\n"
                                           "\n"
                                           "Restoring a folder asks for the day to go back\n"
                                           "to and puts the files beside the current ones.\n"
                                           "\n"
                                           "Old copies beyond the thirty days are removed\n"
                                           "first thing on the next run, oldest first."),
                            style);
}

} // namespace

class CStripsTest : public QObject
{
    Q_OBJECT

private slots:
    void cutsAtBlankRows_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<QList<SStrip>>("expected");

        QTest::newRow("small enough: whole")
            << Rows{{20, 60}, {10, 0}, {20, 60}} << 50 << QList<SStrip>{{0, 50}};
        // Between half and all of a strip's rows, the widest of the blank runs is cut in
        // its middle; the wider one above the window is out of reach.
        QTest::newRow("widest gap in reach") << Rows{{10, 60}, {30, 0},  {20, 60}, {4, 0},  {6, 60},
                                                     {12, 0},  {18, 60}, {4, 0},   {46, 60}}
                                             << 100 << QList<SStrip>{{0, 76}, {76, 74}};
        // No blank row in reach: the row with the least ink, though one with a little more
        // would give a longer strip.
        QTest::newRow("no blank row") << Rows{{60, 60}, {1, 2}, {9, 60}, {1, 5}, {29, 60}, {50, 60}}
                                      << 100 << QList<SStrip>{{0, 60}, {60, 90}};
        // Gaps alike: the lower one, so that fewer strips are needed.
        QTest::newRow("equal gaps") << Rows{{55, 60}, {4, 0}, {20, 60}, {4, 0}, {37, 60}} << 100
                                    << QList<SStrip>{{0, 81}, {81, 39}};
        // A wide gap just above the window is out of reach; a one-row gap inside it is taken.
        QTest::newRow("gap at the window's edge")
            << Rows{{40, 60}, {9, 0}, {1, 60}, {40, 60}, {1, 0}, {29, 60}} << 100
            << QList<SStrip>{{0, 90}, {90, 30}};
        QTest::newRow("several strips")
            << Rows{{70, 60}, {6, 0}, {70, 60}, {6, 0}, {70, 60}, {6, 0}, {22, 60}} << 100
            << QList<SStrip>{{0, 73}, {73, 76}, {149, 76}, {225, 25}};
        // A line taller than a strip is cut where it has least ink rather than kept whole.
        QTest::newRow("all ink") << Rows{{250, 60}} << 100
                                 << QList<SStrip>{{0, 99}, {99, 99}, {198, 52}};
    }
    void cutsAtBlankRows()
    {
        QFETCH(Rows, rows);
        QFETCH(int, maxRows);
        QFETCH(QList<SStrip>, expected);

        const QImage picture = Drawn(rows);
        const qint64 maxPixels = qint64(maxRows) * kWidth;
        const QList<SStrip> strips = Ocr::CutIntoStrips(picture, maxPixels);
        QCOMPARE(strips, expected);
        // One after the other over the whole picture, none above the budget.
        int next = 0;
        for (const SStrip& strip : strips) {
            QCOMPARE(strip.nTop, next);
            QVERIFY(strip.nRows > 0);
            QVERIFY(qint64(strip.nRows) * kWidth <= maxPixels);
            next += strip.nRows;
        }
        QCOMPARE(next, picture.height());
    }

    void wideRowsStillGetStrips()
    {
        // Wider than the budget: strips of a row each, not an endless loop or none.
        QImage picture(400, 5, QImage::Format_Grayscale8);
        picture.fill(255);
        QCOMPARE(Ocr::CutIntoStrips(picture, 100),
                 (QList<SStrip>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    }

    /// A tall page read in strips gives the text, words and confidences of the same page
    /// read whole, in the same order.
    void stripsReadLikeTheWholePage_data()
    {
        QTest::addColumn<int>("instances");
        // One instance reads every line in one piece both times: the confidences match
        // exactly. On two, a strip of few lines may have a line cut in two at a word gap,
        // which moves the confidences of its words by up to a point or so.
        QTest::newRow("one instance") << 1;
        QTest::newRow("two instances") << 2;
    }
    void stripsReadLikeTheWholePage()
    {
        QFETCH(int, instances);
        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(api);
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(TallPage(), 96, &dpi);
        const qint64 pixels = qint64(page.width()) * page.height();
        api->SetParallel(instances > 1);
        api->SetInstances(instances);
        api->LoadSpares();

        api->SetStripPixels(pixels);
        QString whole;
        QList<Ocr::SWord> wholeWords;
        QCOMPARE(api->Recognize(page, dpi, &whole, &wholeWords), Ocr::S_OK);
        QCOMPARE(api->LastStrips(), 1);

        api->SetStripPixels(pixels / 3);
        QString stripped;
        QList<Ocr::SWord> strippedWords;
        QCOMPARE(api->Recognize(page, dpi, &stripped, &strippedWords), Ocr::S_OK);
        QVERIFY2(api->LastStrips() >= 3, qPrintable(QString::number(api->LastStrips())));

        QVERIFY(whole.contains(QStringLiteral("oldest first")));
        QCOMPARE(Test::NormalizedText(stripped), Test::NormalizedText(whole));
        // The paragraphs stay apart where a strip ends between them.
        QCOMPARE(stripped.count(QStringLiteral("\n\n")), whole.count(QStringLiteral("\n\n")));
        QCOMPARE(strippedWords.size(), wholeWords.size());
        const float tolerance = instances == 1 ? 0.0f : 2.0f;
        for (qsizetype i = 0; i < strippedWords.size(); ++i) {
            const Ocr::SWord& word = strippedWords.at(i);
            const QString text =
                stripped.mid(word.range.nStart, word.range.nEnd - word.range.nStart);
            QVERIFY2(!text.isEmpty() && !text.contains(u' '), qPrintable(text));
            QVERIFY2(std::abs(word.fConfidence - wholeWords.at(i).fConfidence) <= tolerance,
                     qPrintable(QStringLiteral("%1: %2 against %3")
                                    .arg(text)
                                    .arg(word.fConfidence)
                                    .arg(wholeWords.at(i).fConfidence)));
        }
    }

    void cancellingStopsTheStrips()
    {
        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(api);
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(TallPage(), 96, &dpi);
        api->SetStripPixels(qint64(page.width()) * page.height() / 3);
        std::atomic<int> asked{0};
        QString text;
        const auto cancelled = [&asked] { return ++asked > 3; };
        QCOMPARE(api->Recognize(page, dpi, &text, nullptr, cancelled), Ocr::E_ABORT);
        // Cancelled already before the first strip: nothing is read.
        QCOMPARE(api->Recognize(page, dpi, &text, nullptr, [] { return true; }), Ocr::E_ABORT);
        QCOMPARE(api->LastBands(), 0);
        QCOMPARE(api->Recognize(page, dpi, &text), Ocr::S_OK);
        QVERIFY(text.contains(QStringLiteral("thirty days")));
    }
};

QTEST_MAIN(CStripsTest)
#include "tst_Strips.moc"
