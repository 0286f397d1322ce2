// Which of two readings of one picture is kept, and the engine's second look at a picture
// whose first reading it is unsure of.

#include "engine/ReadingChoice.h"
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"

#include <QFile>
#include <QPainter>
#include <QImage>
#include <QFontMetrics>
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

    void preferFullerReading_data()
    {
        QTest::addColumn<Ocr::SReading>("first");
        QTest::addColumn<Ocr::SReading>("other");
        QTest::addColumn<bool>("preferred");

        // An editor's lines without their gutter, and with it.
        const Ocr::SReading code = Reading({{QStringLiteral("func"), 90},
                                            {QStringLiteral("Close()"), 88},
                                            {QStringLiteral("error"), 91},
                                            {QStringLiteral("{"), 85},
                                            {QStringLiteral("return"), 92},
                                            {QStringLiteral("nil"), 86}});
        const Ocr::SReading numbered = Reading({{QStringLiteral("57"), 89},
                                                {QStringLiteral("func"), 90},
                                                {QStringLiteral("Close()"), 88},
                                                {QStringLiteral("error"), 91},
                                                {QStringLiteral("{"), 85},
                                                {QStringLiteral("58"), 90},
                                                {QStringLiteral("return"), 92},
                                                {QStringLiteral("nil"), 86},
                                                {QStringLiteral("59"), 88},
                                                {QStringLiteral("}"), 80}});
        QTest::newRow("the gutter besides") << code << numbered << true;
        QTest::newRow("the same words") << code << code << false;
        QTest::newRow("more words, much less sure")
            << code
            << Reading({{QStringLiteral("57"), 60}, {QStringLiteral("func"), 70},
                        {QStringLiteral("Close()"), 70}, {QStringLiteral("error"), 70},
                        {QStringLiteral("{"), 70}, {QStringLiteral("58"), 60},
                        {QStringLiteral("return"), 70}, {QStringLiteral("nil"), 70}})
            << false;
        // Two columns read across: the same words and a few more, but out of their order.
        QTest::newRow("words out of order")
            << code
            << Reading({{QStringLiteral("return"), 92}, {QStringLiteral("nil"), 86},
                        {QStringLiteral("57"), 89}, {QStringLiteral("error"), 91},
                        {QStringLiteral("{"), 85}, {QStringLiteral("func"), 90},
                        {QStringLiteral("Close()"), 88}, {QStringLiteral("58"), 90}})
            << false;
        // What is added is a frame's marks, not text.
        QTest::newRow("marks besides")
            << code
            << Reading({{QStringLiteral("|"), 95}, {QStringLiteral("func"), 90},
                        {QStringLiteral("Close()"), 88}, {QStringLiteral("error"), 91},
                        {QStringLiteral("{"), 85}, {QStringLiteral("|"), 95},
                        {QStringLiteral("return"), 92}, {QStringLiteral("nil"), 86},
                        {QStringLiteral("||"), 95}})
            << false;
        QTest::newRow("nothing first") << Ocr::SReading{} << numbered << false;
    }
    void preferFullerReading()
    {
        QFETCH(Ocr::SReading, first);
        QFETCH(Ocr::SReading, other);
        QFETCH(bool, preferred);
        QCOMPARE(Ocr::PreferFullerReading(first, other), preferred);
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

    /// An editor's code beside a gutter of grey line numbers: Tesseract's layout analysis
    /// leaves the gutter out as a block it does not read; the look at the picture as one
    /// block of lines keeps each number before its line.
    void keepsTheGutter()
    {
        const QStringList code = {QStringLiteral("{"),
                                  QStringLiteral("  \"name\": \"report-tool\","),
                                  QStringLiteral("  \"version\": \"2.4.1\","),
                                  QStringLiteral("  \"private\": true,"),
                                  QStringLiteral("  \"timeout\": 300"),
                                  QStringLiteral("}")};
        QFont font(QStringLiteral("Liberation Mono"));
        font.setPixelSize(12);
        const QFontMetrics metrics(font);
        const int lineHeight = metrics.height() + 3;
        QImage picture(360, 12 + lineHeight * int(code.size()), QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.setFont(font);
            for (qsizetype i = 0; i < code.size(); ++i) {
                const int baseline = 6 + lineHeight * int(i) + metrics.ascent();
                painter.setPen(QColor(0x99, 0x99, 0x99));
                const QString number = QString::number(i + 1);
                painter.drawText(28 - metrics.horizontalAdvance(number), baseline, number);
                painter.setPen(QColor(0x20, 0x20, 0x20));
                painter.drawText(44, baseline, code.at(i));
            }
        }
        const QString path = m_dir.filePath(QStringLiteral("gutter.tif"));
        QFile(path).open(QIODevice::WriteOnly);
        SaveBitmapAsTiff(picture, path);
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        const QStringList lines = RecognizeFile(engine, path).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == code.size(), qPrintable(lines.join(u'|')));
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(QString::number(i + 1)), qPrintable(lines.join(u'|')));
    }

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
