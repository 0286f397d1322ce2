// Which of two readings of one picture is kept, and the engine's second look at a picture
// whose first reading it is unsure of.

#include "engine/LeftOut.h"
#include "engine/ReadingChoice.h"
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// A reading of the words given as (text, confidence), one blank between them.
Ocr::SReading Reading(const QList<std::pair<QString, float>>& words)
{
    Ocr::SReading reading;
    for (const auto& [text, confidence] : words) {
        // The blank goes in before the start of the word is taken, so it belongs to no word's
        // range.
        if (!reading.strText.isEmpty())
            reading.strText += u' ';
        const qsizetype start = reading.strText.size();
        reading.strText += text;
        // The range runs from the first letter to just past the last: "Ln" and "42," give (0, 2)
        // and (3, 6) in the text "Ln 42,". Ranges that drift from strText would make the words
        // compared differ from those written in the rows.
        reading.words.append({{start, reading.strText.size()}, confidence, {}, 0, 0});
    }
    return reading;
}

/// A status bar as Qt paints it: its message at the left end, its fields far to the right.
QImage StatusBar(int pixelSize, QList<QRect>* boxes = nullptr)
{
    const QStringList words = {QStringLiteral("Ready"), QStringLiteral("Ln"),
                               QStringLiteral("42,"),   QStringLiteral("Col"),
                               QStringLiteral("17"),    QStringLiteral("UTF-8")};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    // All measures follow the font size, so the layout keeps its proportions: 320 by 16 pixels at
    // size 8, 520 by 26 at size 13. A new QImage holds undefined pixels, hence the fill before
    // anything is drawn.
    QImage picture(40 * pixelSize, 2 * pixelSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    int x = pixelSize / 2;
    const int baseline = pixelSize / 2 + metrics.ascent();
    for (qsizetype i = 0; i < words.size(); ++i) {
        painter.drawText(x, baseline, words.at(i));
        // boundingRect is relative to the start of the baseline, so the box is moved by the same x
        // and baseline the word was drawn at. Boxes are appended in the order of words, which lets
        // callers pick the message as box 0 and the fields as boxes 1 to 5.
        if (boxes)
            boxes->append(metrics.boundingRect(words.at(i)).translated(x, baseline));
        x += metrics.horizontalAdvance(words.at(i) + u' ');
        // Replaces the advance just added: after "Ready" the next word starts at 160 for size 8
        // and at 260 for size 13, halfway across the picture.
        if (i == 0)
            x = 20 * pixelSize; // the fields stand apart
    }
    return picture;
}

/// One line of read words with the boxes given.
QList<Ocr::SReadLine> ReadLine(const QList<QRect>& boxes)
{
    // Text and confidence are the same for every word, so what differs between the rows is where
    // the boxes lie.
    Ocr::SReadLine line;
    for (const QRect& box : boxes)
        line.words.append({QStringLiteral("w"), box, 95, 0, {}});
    return {line};
}

} // namespace

// QtTest needs the type registered to hold readings in the columns of the data functions and hand
// them back through QFETCH.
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
        // The long address pulls this reading down: counted by length it comes to (21 * 70 + 6 *
        // 92) / 27, about 75. The rows below change its words or their confidences one way at a
        // time, so that a failing row points at one rule.
        const Ocr::SReading unsure = Reading(
            {{QStringLiteral("anna.bera@example.orq"), 70}, {QStringLiteral("Friday"), 92}});
        QTest::newRow("nothing, then a sure list")
            << nothing
            << Reading({{QStringLiteral("Documents"), 95}, {QStringLiteral("Downloads"), 93}})
            << true;
        // An empty first reading does not make every other one welcome: confidences of 20 and 35
        // are too low, while 95 and 93 in the row before are enough.
        QTest::newRow("nothing, then marks of a photograph")
            << nothing << Reading({{QStringLiteral("~"), 20}, {QStringLiteral("QA)"), 35}})
            << false;
        // A tie keeps the first reading.
        QTest::newRow("nothing, then nothing") << nothing << nothing << false;
        // The address goes from 70 to 88 with "Friday" unchanged, which lifts the length-weighted
        // mean from about 75 to about 89. Spelling differs in two letters, yet the words still
        // have to count as the same ones read better.
        QTest::newRow("surer of the same words")
            << unsure
            << Reading(
                   {{QStringLiteral("anna.berg@example.org"), 88}, {QStringLiteral("Friday"), 92}})
            << true;
        // Both words gain exactly one point, so the mean does too, however it is weighed. So small
        // a gain must not replace the first reading.
        QTest::newRow("surer by a point only")
            << unsure
            << Reading(
                   {{QStringLiteral("anna.berg@example.org"), 71}, {QStringLiteral("Friday"), 93}})
            << false;
        // Dropping the doubtful address raises the mean to 96 but loses 21 of 27 letters, so
        // confidence must not be compared without regard to how much was read.
        QTest::newRow("surer because it left a word out")
            << unsure << Reading({{QStringLiteral("Friday"), 96}}) << false;
        // Without the bar this would be a clear gain, with 90 in place of 70 for the address. The
        // added mark has to turn the choice, even though its own confidence is the highest.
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
        // Holds the six words of code in the same order and with the same confidences, plus three
        // numbers and a closing brace. Nothing is lost or less sure, so the additions alone can
        // speak for it.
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
        // Fuller means something was added; an equal reading leaves the first in place.
        QTest::newRow("the same words") << code << code << false;
        // Adds "57" and "58", but the shared words fall by 15 to 22 points, for example "return"
        // from 92 to 70. More words do not make up for such a drop.
        QTest::newRow("more words, much less sure") << code
                                                    << Reading({{QStringLiteral("57"), 60},
                                                                {QStringLiteral("func"), 70},
                                                                {QStringLiteral("Close()"), 70},
                                                                {QStringLiteral("error"), 70},
                                                                {QStringLiteral("{"), 70},
                                                                {QStringLiteral("58"), 60},
                                                                {QStringLiteral("return"), 70},
                                                                {QStringLiteral("nil"), 70}})
                                                    << false;
        // Two columns read across: the same words and a few more, but out of their order.
        QTest::newRow("words out of order") << code
                                            << Reading({{QStringLiteral("return"), 92},
                                                        {QStringLiteral("nil"), 86},
                                                        {QStringLiteral("57"), 89},
                                                        {QStringLiteral("error"), 91},
                                                        {QStringLiteral("{"), 85},
                                                        {QStringLiteral("func"), 90},
                                                        {QStringLiteral("Close()"), 88},
                                                        {QStringLiteral("58"), 90}})
                                            << false;
        // What is added is a frame's marks, not text.
        QTest::newRow("marks besides") << code
                                       << Reading({{QStringLiteral("|"), 95},
                                                   {QStringLiteral("func"), 90},
                                                   {QStringLiteral("Close()"), 88},
                                                   {QStringLiteral("error"), 91},
                                                   {QStringLiteral("{"), 85},
                                                   {QStringLiteral("|"), 95},
                                                   {QStringLiteral("return"), 92},
                                                   {QStringLiteral("nil"), 86},
                                                   {QStringLiteral("||"), 95}})
                                       << false;
        // PreferFullerReading declines when there is nothing to be fuller than, however good the
        // other reading is. The case of an empty first reading is PreferOtherReading's, which
        // accepts a sure list there.
        QTest::newRow("nothing first") << Ocr::SReading{} << numbered << false;
    }
    void preferFullerReading()
    {
        QFETCH(Ocr::SReading, first);
        QFETCH(Ocr::SReading, other);
        QFETCH(bool, preferred);
        // Called without the third argument, so these rows test its default; preferCoveringReading
        // passes it.
        QCOMPARE(Ocr::PreferFullerReading(first, other), preferred);
    }

    /// A reading that covers the letters the first one left out may be less sure, and may
    /// read a word of the rest otherwise; one that merely adds words may not.
    void preferCoveringReading_data()
    {
        QTest::addColumn<Ocr::SReading>("first");
        QTest::addColumn<Ocr::SReading>("other");
        QTest::addColumn<bool>("covers");
        QTest::addColumn<bool>("preferred");

        // The message is missing here, and "Col17" is run together. The other readings have
        // "Col.17" for it, so even the good one does not repeat all six words exactly.
        const Ocr::SReading fields = Reading({{QStringLiteral("Ln"), 85},
                                              {QStringLiteral("42,"), 84},
                                              {QStringLiteral("Col17"), 75},
                                              {QStringLiteral("Spaces:"), 86},
                                              {QStringLiteral("4"), 80},
                                              {QStringLiteral("UTF-8"), 82}});
        // Adds "Ready" and loses 4 to 6 points on each of the other words. Counted by length the
        // mean falls from about 82 to about 75.
        const Ocr::SReading withMessage = Reading({{QStringLiteral("Ready"), 70},
                                                   {QStringLiteral("Ln"), 80},
                                                   {QStringLiteral("42,"), 78},
                                                   {QStringLiteral("Col.17"), 70},
                                                   {QStringLiteral("Spaces:"), 80},
                                                   {QStringLiteral("4"), 75},
                                                   {QStringLiteral("UTF-8"), 78}});
        QTest::newRow("covers the message") << fields << withMessage << true << true;
        // Same two readings as in the row before, so the flag alone turns the answer. It shows
        // that the looser rules hold just for a reading that covers letters left out.
        QTest::newRow("the same, covering nothing") << fields << withMessage << false << false;
        // Here the words of the rest lose 20 to 26 points, against 4 to 6 in the accepted row.
        // Covering the message loosens the limit on confidence but does not lift it.
        QTest::newRow("covers, but far less sure") << fields
                                                   << Reading({{QStringLiteral("Ready"), 40},
                                                               {QStringLiteral("Ln"), 60},
                                                               {QStringLiteral("42,"), 60},
                                                               {QStringLiteral("Col.17"), 50},
                                                               {QStringLiteral("Spaces:"), 60},
                                                               {QStringLiteral("4"), 60},
                                                               {QStringLiteral("UTF-8"), 60}})
                                                   << true << false;
        // Confidence is not the obstacle, as a flat 80 is near the first reading's mean of about
        // 82. Only "4" and "UTF-8" come back unchanged; four of six words differ, where the
        // accepted row has one.
        QTest::newRow("covers, but reads the rest otherwise")
            << fields
            << Reading({{QStringLiteral("Ready"), 80},
                        {QStringLiteral("Lm"), 80},
                        {QStringLiteral("42."), 80},
                        {QStringLiteral("Col.17"), 80},
                        {QStringLiteral("Spaces"), 80},
                        {QStringLiteral("4"), 80},
                        {QStringLiteral("UTF-8"), 80}})
            << true << false;
    }
    void preferCoveringReading()
    {
        QFETCH(Ocr::SReading, first);
        QFETCH(Ocr::SReading, other);
        QFETCH(bool, covers);
        QFETCH(bool, preferred);
        QCOMPARE(Ocr::PreferFullerReading(first, other, covers), preferred);
    }

    /// Letters outside every word read are found; what is not a word is not.
    void leavesOutLetters_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QList<QRect>>("read");
        QTest::addColumn<bool>("leftOut");

        // Both sizes go through the same rows, since thresholds in pixels that suit letters of 13
        // pixels could miss those of 8. The boxes are declared inside the loop because StatusBar
        // appends: a list kept from size 8 would hold twelve boxes in the second round.
        for (const int size : {8, 13}) {
            QList<QRect> boxes;
            const QImage bar = StatusBar(size, &boxes);
            const QByteArray px = QByteArray::number(size) + " px: ";
            QTest::newRow(QByteArray(px + "every word read")) << bar << boxes << false;
            // mid(1) drops the box of "Ready" while its letters stay in the picture.
            QTest::newRow(QByteArray(px + "the message left out")) << bar << boxes.mid(1) << true;
            // The other way round: the message is covered and the five fields are not, so letters
            // must also be found to the right of what was read.
            QTest::newRow(QByteArray(px + "the message, nothing else read"))
                << bar << boxes.mid(0, 1) << true;
            // In place of the message: an icon, a rule, a dot; none of them letters.
            for (const auto& [name, shape] :
                 {std::pair{"a filled icon", QRect(size, size / 2, size + 2, size + 2)},
                  std::pair{"a rule", QRect(size, size, 12 * size, 1)},
                  std::pair{"a dot", QRect(size, size, 2, 2)}}) {
                // Painted on a copy, so bar keeps its message for the next shape. At size 8 the
                // icon is 10 by 10 pixels, the rule 96 by 1 and the dot 2 by 2; all start at x = 8
                // and end before the fields at 160.
                QImage other = bar;
                {
                    QPainter painter(&other);
                    // Two pixels more on each side take away smoothed edges that may lie outside
                    // the measured box. Remains of letters there could be taken for letters left
                    // out and spoil the row.
                    painter.fillRect(boxes.at(0).adjusted(-2, -2, 2, 2), Qt::white);
                    painter.fillRect(shape, QColor(0x30, 0x30, 0x30));
                }
                // The list of boxes is the one that gives true while "Ready" is in the picture.
                // With the shape in its place the answer must be false, so it depends on what the
                // ink looks like, not on there being ink outside the boxes.
                QTest::newRow(QByteArray(px + name)) << other << boxes.mid(1) << false;
            }
        }
        // An underline under read words, and accents above them, are theirs.
        QList<QRect> boxes;
        QImage bar = StatusBar(13, &boxes);
        {
            QPainter painter(&bar);
            // Runs from the left of "Ln" to the right of "UTF-8", two pixels under the bottom of
            // the box of "Ln". It therefore lies outside that box and has to be matched to the
            // words by nearness.
            painter.fillRect(QRect(boxes.at(1).left(), boxes.at(1).bottom() + 2,
                                   boxes.at(5).right() - boxes.at(1).left(), 1),
                             Qt::black);
        }
        QTest::newRow("an underline of read words") << bar << boxes << false;
    }
    void leavesOutLetters()
    {
        QFETCH(QImage, picture);
        QFETCH(QList<QRect>, read);
        QFETCH(bool, leftOut);
        // LeavesOutLetters is given a picture of one grey byte per pixel, while StatusBar paints
        // in RGB32.
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(Ocr::LeavesOutLetters(ReadLine(read), grey), leftOut);
    }

    /// An 8 px status bar grabbed from Qt, its message far from its fields: Tesseract's
    /// layout analysis drops "Ready" without a sign of it; the look as one block brings it
    /// back.
    void keepsAWordFarFromItsLine()
    {
        const QImage bar(QFINDTESTDATA("data/status-bar-8px.png"));
        // A picture that was not found or not decoded is null; stopping here tells that apart from
        // a failed reading.
        QVERIFY(!bar.isNull());
        const QString path = m_dir.filePath(QStringLiteral("status.tif"));
        // Leaves an empty file at path; the temporary QFile closes it at the end of the statement,
        // so the picture is saved with no handle open here.
        QFile(path).open(QIODevice::WriteOnly);
        SaveBitmapAsTiff(bar, path);
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        const QString text = RecognizeFile(engine, path);
        // Asks for the place as well as the word: "Ready" put back after the fields would fail.
        // The check for "UTF-8" below makes sure that the message was not won at the cost of the
        // line's far end.
        QVERIFY2(text.startsWith(QStringLiteral("Ready")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("UTF-8")), qPrintable(text));
    }

    /// Long words weigh more than marks: a sure paragraph with a doubtful comma is sure.
    void confidenceWeighsLength()
    {
        const Ocr::SReading reading =
            Reading({{QStringLiteral("Configuration"), 96}, {QStringLiteral(","), 20}});
        // Counted by length, (13 * 96 + 1 * 20) / 14 is about 90.6, just over the limit; a plain
        // mean of the two words would be 58.
        QVERIFY(Ocr::ReadingConfidence(reading) > 90);
        QVERIFY(!Ocr::WorthAnotherLook(reading));
        // An empty reading has no words to be unsure of and must still ask for a second look, or a
        // picture on which the first one found nothing would stay without text.
        QVERIFY(Ocr::WorthAnotherLook(Ocr::SReading{}));
    }

    // QtTest runs initTestCase before the tests wherever it stands in the class, and skips them if
    // it fails. The tests that write pictures rely on this and do not check the directory again.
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
        // The 12 pixels are a margin of 6 above the first line, which the baseline below counts
        // in, and 6 under the last.
        QImage picture(360, 12 + lineHeight * int(code.size()), QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.setFont(font);
            for (qsizetype i = 0; i < code.size(); ++i) {
                const int baseline = 6 + lineHeight * int(i) + metrics.ascent();
                painter.setPen(QColor(0x99, 0x99, 0x99));
                const QString number = QString::number(i + 1);
                // Numbers end at x = 28 whatever their width, and the code starts at 44. That
                // leaves a blank strip of 16 pixels down the picture, which sets the gutter apart
                // as a column.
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
        // Has to come before the loop, which runs over the lines read: with none read it would
        // check nothing and pass. Empty parts are skipped in the split, so blank lines between
        // blocks do not upset the count.
        QVERIFY2(lines.size() == code.size(), qPrintable(lines.join(u'|')));
        // Line i must begin with i + 1, so numbers gathered in a block of their own, before or
        // after the code, fail as well as missing ones.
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
        // The reading without the second look comes first and must be empty. This shows that the
        // picture still defeats the first reading; otherwise the later comparison could pass with
        // the second look doing nothing.
        options.bLookAgain = false;
        engine.SetPreparation(options);
        QCOMPARE(RecognizeFile(engine, path), QString());
        options.bLookAgain = true;
        // The engine gets the changed options anew and reads the same file, so bLookAgain is all
        // that differs between the two results.
        engine.SetPreparation(options);
        // Compares the whole text, so a mark read from the list's frame, a line out of order or a
        // line break at the end would fail.
        QCOMPARE(RecognizeFile(engine, path),
                 QStringLiteral("Documents\nDownloads\ninvoice-march.pdf\nHoliday photos 2023\n"
                                "notes.txt"));
    }

private:
    // Shared by the tests that save pictures; they use different names, status.tif, gutter.tif and
    // list.tif, so none reads another's picture. The directory is removed together with the test
    // object.
    QTemporaryDir m_dir;
};

// Sets up the application object before any test or data function runs; the fonts and metrics used
// to paint the pictures need it.
QTEST_MAIN(CReadingChoiceTest)
#include "tst_ReadingChoice.moc"
