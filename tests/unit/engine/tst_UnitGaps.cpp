// The blank between a number and its unit that small text loses, and the units written
// without one that must stay as they are.

#include "engine/ImagePreparation.h"
#include "engine/TesseractApi.h"
#include "engine/UnitGaps.h"
#include "support/TextFixture.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

class CUnitGapsTest : public QObject
{
    Q_OBJECT

private slots:
    void numbersWithUnits_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("candidate");
        QTest::newRow("size") << QStringLiteral("2.4MB") << true;
        QTest::newRow("decibels") << QStringLiteral("3dB") << true;
        QTest::newRow("option of a command") << QStringLiteral("-0O") << false;
        QTest::newRow("digit misread as a unit") << QStringLiteral("10l") << false;
        QTest::newRow("comma") << QStringLiteral("1,5GB") << true;
        QTest::newRow("plain number") << QStringLiteral("2024") << false;
        QTest::newRow("version") << QStringLiteral("v2.1") << false;
        QTest::newRow("long word after it") << QStringLiteral("3files") << false;
        QTest::newRow("name with digits") << QStringLiteral("x86") << false;
        QTest::newRow("date") << QStringLiteral("12.03.2024") << false;
    }
    void numbersWithUnits()
    {
        QFETCH(QString, word);
        QFETCH(bool, candidate);
        QCOMPARE(Ocr::IsNumberWithUnit(word), candidate);
    }

    void initTestCase()
    {
        m_api = Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(m_api);
        m_api->SetParallel(false);
    }

    /// A file list's sizes keep their blanks; the units of code and settings written
    /// without one get none.
    void readsUnitsAsWritten_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("dark");
        for (const char* family :
             {"DejaVu Sans", "Liberation Sans", "DejaVu Sans Mono", "Liberation Serif"}) {
            for (const int size : {8, 9, 10, 13}) {
                for (const bool dark : {false, true})
                    QTest::addRow("%s %d px%s", family, size, dark ? " dark" : "")
                        << QString::fromLatin1(family) << size << dark;
            }
        }
    }
    void readsUnitsAsWritten()
    {
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(bool, dark);
        const Test::STextStyle style =
            dark ? Test::STextStyle::Dark(family, size) : Test::STextStyle::Light(family, size);
        const QImage picture =
            Test::RenderText(QStringLiteral("report.pdf 2.4 MB 412 KB 18 MB\n"
                                            "margin: 10px; delay 250ms at 60fps 4x"),
                             style);
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(picture, 96, &dpi);
        QString text;
        QCOMPARE(m_api->Recognize(page, dpi, &text), Ocr::S_OK);
        // Written without a blank: never parted.
        static const QRegularExpression parted(QStringLiteral("\\b(10|250|60|4) (px|ms|fps|x)\\b"));
        QVERIFY2(!parted.match(text).hasMatch(), qPrintable(text));
        // Written with one: where the number and the unit are read, they stand apart.
        static const QRegularExpression joined(QStringLiteral("\\b(2\\.4|412|18)(MB|KB)\\b"));
        QVERIFY2(!joined.match(text).hasMatch(), qPrintable(text));
    }

    /// A file list of 8 px Liberation Sans as Qt draws it: Tesseract reads "2.4MB" and
    /// "412KB" there. Read whole and in bands, whose characters' boxes are the band's own.
    void partsSizesOfATable_data()
    {
        QTest::addColumn<int>("instances");
        QTest::newRow("whole") << 1;
        QTest::newRow("bands on two") << 2;
        QTest::newRow("bands on four") << 4;
    }
    void partsSizesOfATable()
    {
        QFETCH(int, instances);
        const QImage table(QFINDTESTDATA("data/file-table-8px.png"));
        QVERIFY(!table.isNull());
        int dpi = 0;
        const QImage page = Ocr::CImagePreparation().Prepare(table, 96, &dpi);
        m_api->SetParallel(instances > 1);
        m_api->SetInstances(instances);
        if (instances > 1)
            m_api->LoadSpares();
        QString text;
        QCOMPARE(m_api->Recognize(page, dpi, &text), Ocr::S_OK);
        QCOMPARE(m_api->LastBands() > 1, instances > 1);
        m_api->SetParallel(false);
        QVERIFY2(text.contains(QStringLiteral("2.4 MB")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("412 KB")), qPrintable(text));
    }

private:
    std::unique_ptr<Ocr::CTesseractApi> m_api;
};

QTEST_MAIN(CUnitGapsTest)
#include "tst_UnitGaps.moc"
