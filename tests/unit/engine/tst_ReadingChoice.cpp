// Which of two readings of one picture is kept, and the engine's second look at a picture
// whose first reading it is unsure of.

#include "engine/ReadingChoice.h"
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// A reading of the words given as (text, confidence), one blank between them.
Ocr::SReading Reading(const QList<std::pair<QString, float>>& words)
{
    Ocr::SReading reading;
    for (const auto& [text, confidence] : words) {
        if (!reading.strText.isEmpty())
            reading.strText += u' ';
        const qsizetype start = reading.strText.size();
        reading.strText += text;
        reading.words.append({{start, reading.strText.size()}, confidence});
    }
    return reading;
}

} // namespace

Q_DECLARE_METATYPE(Ocr::SReading)

class CReadingChoiceTest : public QObject
{
    Q_OBJECT

private slots:
    void preferOtherReading_data()
    {
        QTest::addColumn<Ocr::SReading>("first");
        QTest::addColumn<Ocr::SReading>("other");
        QTest::addColumn<bool>("preferred");

        const Ocr::SReading nothing;
        const Ocr::SReading unsure = Reading(
            {{QStringLiteral("anna.bera@example.orq"), 70}, {QStringLiteral("Friday"), 92}});
        QTest::newRow("nothing, then a sure list")
            << nothing
            << Reading({{QStringLiteral("Documents"), 95}, {QStringLiteral("Downloads"), 93}})
            << true;
        QTest::newRow("nothing, then marks of a photograph")
            << nothing << Reading({{QStringLiteral("~"), 20}, {QStringLiteral("QA)"), 35}})
            << false;
        QTest::newRow("nothing, then nothing") << nothing << nothing << false;
        QTest::newRow("surer of the same words")
            << unsure
            << Reading(
                   {{QStringLiteral("anna.berg@example.org"), 88}, {QStringLiteral("Friday"), 92}})
            << true;
        QTest::newRow("surer by a point only")
            << unsure
            << Reading(
                   {{QStringLiteral("anna.berg@example.org"), 71}, {QStringLiteral("Friday"), 93}})
            << false;
        QTest::newRow("surer because it left a word out")
            << unsure << Reading({{QStringLiteral("Friday"), 96}}) << false;
        QTest::newRow("surer, but a frame read as a bar")
            << unsure
            << Reading({{QStringLiteral("|"), 96},
                        {QStringLiteral("anna.berg@example.org"), 90},
                        {QStringLiteral("Friday"), 92}})
            << false;
        QTest::newRow("less sure") << unsure
                                   << Reading({{QStringLiteral("anna.berg@example.org"), 50},
                                               {QStringLiteral("Friday"), 60}})
                                   << false;
    }

    void preferOtherReading()
    {
        QFETCH(Ocr::SReading, first);
        QFETCH(Ocr::SReading, other);
        QFETCH(bool, preferred);
        QCOMPARE(Ocr::PreferOtherReading(first, other), preferred);
    }

    /// Long words weigh more than marks: a sure paragraph with a doubtful comma is sure.
    void confidenceWeighsLength()
    {
        const Ocr::SReading reading =
            Reading({{QStringLiteral("Configuration"), 96}, {QStringLiteral(","), 20}});
        QVERIFY(Ocr::ReadingConfidence(reading) > 90);
        QVERIFY(!Ocr::WorthAnotherLook(reading));
        QVERIFY(Ocr::WorthAnotherLook(Ocr::SReading{}));
    }

    void initTestCase() { QVERIFY(m_dir.isValid()); }

    /// A framed list of file names drawn with subpixel (RGB) anti-aliasing by Qt in a
    /// fontconfig set to rgba=rgb, which Tesseract's layout analysis takes for a picture:
    /// the first reading finds nothing, the second look reads it as one block of lines.
    void readsListTheLayoutMisses()
    {
        const QImage picture(QFINDTESTDATA("data/subpixel-list.png"));
        QVERIFY(!picture.isNull());
        const QString path = m_dir.filePath(QStringLiteral("list.tif"));
        QFile(path).open(QIODevice::WriteOnly);
        SaveBitmapAsTiff(picture, path);

        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        Ocr::CImagePreparation::SOptions options;
        options.bLookAgain = false;
        engine.SetPreparation(options);
        QCOMPARE(RecognizeFile(engine, path), QString());
        options.bLookAgain = true;
        engine.SetPreparation(options);
        QCOMPARE(RecognizeFile(engine, path),
                 QStringLiteral("Documents\nDownloads\ninvoice-march.pdf\nHoliday photos 2023\n"
                                "notes.txt"));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(CReadingChoiceTest)
#include "tst_ReadingChoice.moc"
