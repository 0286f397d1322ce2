/*
 * Checks how a picture of screen text is turned into the grey picture that Tesseract reads:
 * polarity, magnification, padding, see-through grounds, and the threshold split of a histogram.
 * Most tests render or fill a small picture, run it through a fresh CImagePreparation, then judge
 * the result by its size, the reported resolution or simple pixel statistics rather than by
 * comparing with stored images. The tests share no state, so they can run in any order or alone.
 * The statistics read one byte per pixel and therefore rely on the result being 8-bit grey.
 */
#include "engine/ImagePreparation.h"
#include "support/TextFixture.h"

#include <QPainter>
#include <QTest>

#include <cmath>

using Ocr::CImagePreparation;
using Test::STextStyle;

// Registers the style with Qt's type system, so that a data table can hold one in a column and
// QFETCH can take it out. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(STextStyle)

namespace {

// Average grey level, rounded down. The picture must be 8-bit grey and not empty: other formats
// would have their bytes read as pixels, and an empty one would divide by zero.
int Mean(const QImage& grey)
{
    // 64 bits, because a 32-bit sum would overflow at about 8.4 million white pixels (8.4 million
    // x 255 is roughly 2^31).
    qint64 sum = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            sum += grey.constScanLine(y)[x];
    return int(sum / (qint64(grey.width()) * grey.height()));
}

/// Share of the pixels darker than mid-grey: the ink of dark text on a light ground.
double InkShare(const QImage& grey)
{
    qint64 dark = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            dark += grey.constScanLine(y)[x] < 128;
    // Divides as floating point, so an empty picture gives NaN, which fails both bounds the tests
    // put on the share instead of stopping the program.
    return double(dark) / (double(grey.width()) * grey.height());
}

// The lowest grey level found. One dark pixel is enough to lower it, so it shows contrast but not
// how much ink there is; InkShare covers that. An empty picture gives 255.
int Darkest(const QImage& grey)
{
    int darkest = 255;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            darkest = std::min<int>(darkest, grey.constScanLine(y)[x]);
    return darkest;
}

/// Pictures stacked top to bottom on the first one's ground, as the parts of a window.
QImage Stack(const QList<QImage>& parts, bool framed)
{
    // The parts are placed left-aligned with a border of 10 pixels on each side, hence the 20
    // added to both sums. The list must not be empty, since its first picture supplies the ground.
    int width = 0, height = 0;
    for (const QImage& part : parts) {
        width = std::max(width, part.width());
        height += part.height();
    }
    QImage picture(width + 20, height + 20, QImage::Format_RGB32);
    picture.fill(parts.first().pixelColor(0, 0));
    QPainter painter(&picture);
    int y = 10;
    for (const QImage& part : parts) {
        painter.drawImage(10, y, part);
        y += part.height();
    }
    // The frame runs 2 pixels inside the picture's edge and so stays within the 10-pixel border,
    // clear of the parts. With two parts of equal height h the rule falls at (2h + 20) / 2 = h +
    // 10, the row where the second part begins.
    if (framed) {
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(2, 2, picture.width() - 5, picture.height() - 5);
        painter.drawLine(4, picture.height() / 2, picture.width() - 5, picture.height() / 2);
    }
    // Painting has to end before the return, because the returned picture is made before the
    // painter's destructor would run.
    painter.end();
    return picture;
}

const QString kParagraph = QStringLiteral("Your changes have been saved. To undo them, open the\n"
                                          "History panel and choose Restore within a minute.");

} // namespace

// Qt Test finds the private slots by name. Where a slot has a partner ending in _data, that one
// runs first and the test then runs once for each row it added, so the column names and types
// there must match the QFETCH lines.
class CImagePreparationTest : public QObject
{
    Q_OBJECT

private slots:
    void resultIsDarkTextOnLightGround_data()
    {
        QTest::addColumn<STextStyle>("style");
        QTest::addColumn<QString>("text");
        const QString sans = QStringLiteral("DejaVu Sans");
        QTest::newRow("light theme") << STextStyle::Light(sans, 13) << QStringLiteral("Settings");
        QTest::newRow("dark theme") << STextStyle::Dark(sans, 13) << QStringLiteral("Settings");
        // No margin and bold strokes leave the ground a smaller share of the picture than ordinary
        // text does, which makes it harder to tell ground from letters.
        STextStyle tightBold = STextStyle::Dark(sans, 16);
        tightBold.nMargin = 0;
        tightBold.bBold = true;
        QTest::newRow("dark, bold, tightly cropped") << tightBold << QStringLiteral("WMW");
        // It starts from the light style but has the dark theme's polarity: the blue has a grey
        // level of 94 by qGray, below the white text's 255, so this ground has to come out light
        // too.
        STextStyle blue = STextStyle::Light(sans, 13);
        blue.clrText = Qt::white;
        blue.clrBackground = QColor(0x30, 0x60, 0xc0);
        QTest::newRow("white on a blue selection") << blue << QStringLiteral("Selected item");
    }
    void resultIsDarkTextOnLightGround()
    {
        QFETCH(STextStyle, style);
        QFETCH(QString, text);
        const QImage picture = Test::RenderText(text, style);

        int dpi = 0;
        const QImage prepared = CImagePreparation().Prepare(picture, 96, &dpi);

        QCOMPARE(prepared.format(), QImage::Format_Grayscale8);
        QVERIFY2(Mean(prepared) > 128, qPrintable(QString::number(Mean(prepared))));
        // The padding shows the ground's colour, not a fixed white.
        QCOMPARE(prepared.pixelColor(0, 0), prepared.pixelColor(prepared.width() - 1, 0));
        QVERIFY(qGray(prepared.pixel(0, 0)) > 128);
        // The letters are still there, as dark strokes at full contrast: a blank light
        // picture would pass everything above.
        const double ink = InkShare(prepared);
        // The share is taken over the padded picture, so the empty border lowers it. The upper
        // bound fails a result where ground has turned into ink.
        QVERIFY2(ink > 0.02 && ink < 0.4, qPrintable(QString::number(ink)));
        QVERIFY2(Darkest(prepared) < 64, qPrintable(QString::number(Darkest(prepared))));
    }

    // Expected values follow from one scale per row: 192 / 144 = 4/3 turns 90 x 30 into 120 x 40.
    // For 4000 x 3000 it is about 1.414 instead of 2, which gives 5657 x 4243, about 24 million
    // pixels, and 96 x 1.414 = 136 dpi. The 8000 x 4000 picture already exceeds that area and
    // keeps its size.
    void scaleFollowsResolution_data()
    {
        QTest::addColumn<double>("sourceDpi");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("expectedSize");
        QTest::addColumn<int>("expectedDpi");
        // Without padding, so the sizes show the scale alone.
        QTest::newRow("96 dpi doubles") << 96.0 << QSize(100, 20) << QSize(200, 40) << 192;
        QTest::newRow("unknown resolution as 96") << 0.0 << QSize(100, 20) << QSize(200, 40) << 192;
        QTest::newRow("HiDPI 2x as it is") << 192.0 << QSize(100, 20) << QSize(100, 20) << 192;
        QTest::newRow("HiDPI 3x not made smaller")
            << 288.0 << QSize(150, 30) << QSize(150, 30) << 288;
        QTest::newRow("1.5x a third more") << 144.0 << QSize(90, 30) << QSize(120, 40) << 192;
        QTest::newRow("large picture scaled less")
            << 96.0 << QSize(4000, 3000) << QSize(5657, 4243) << 136;
        QTest::newRow("huge picture as it is")
            << 96.0 << QSize(8000, 4000) << QSize(8000, 4000) << 96;
        // Tesseract refuses a picture longer than 32767 pixels: a long strip is magnified
        // only as far as it takes, a longer one is made smaller rather than not read.
        QTest::newRow("long strip magnified less")
            << 96.0 << QSize(20000, 10) << QSize(32000, 16) << 154;
        // The long side is brought to 32000: 32000 / 40000 = 0.8, so 10 rows become 8 and 96 dpi
        // becomes 76.8, reported as 77. The strip of 20000 gets 1.6 in the same way, and the tall
        // one 1.28.
        QTest::newRow("longer than Tesseract reads")
            << 96.0 << QSize(40000, 10) << QSize(32000, 8) << 77;
        QTest::newRow("tall strip magnified less")
            << 96.0 << QSize(10, 25000) << QSize(13, 32000) << 123;
    }
    void scaleFollowsResolution()
    {
        QFETCH(double, sourceDpi);
        QFETCH(QSize, size);
        QFETCH(QSize, expectedSize);
        QFETCH(int, expectedDpi);
        // A blank picture has no letters to measure, so the resolution alone decides the scale
        // although fitting to the text height is not switched off.
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        CImagePreparation::SOptions options;
        options.nPadding = 0;

        int dpi = 0;
        const QImage prepared = CImagePreparation(options).Prepare(picture, sourceDpi, &dpi);

        QCOMPARE(prepared.size(), expectedSize);
        QCOMPARE(dpi, expectedDpi);
    }

    // The magnification follows the letters: small text is doubled, text that is large in
    // pixels (big fonts, HiDPI) is read as it is, and with too little text to measure the
    // resolution decides.
    // Large letters keep their strokes whole: the ink map's squares of ground and its rules
    // grow with them, so that it does not leave only their outlines (a heading of 70 px read
    // as "Couler NCW").
    void largeLettersStaySolid_data()
    {
        QTest::addColumn<QImage>("picture");
        const QString text = QStringLiteral("Rockwell Condensed\nTimes New Roman");
        // Each size is tried with thick strokes on a light ground and with a serif face on a dark
        // one, so both polarities and different stroke widths are covered.
        for (const int px : {48, 72, 110}) {
            STextStyle light = STextStyle::Light(QStringLiteral("DejaVu Sans"), px);
            light.bBold = true;
            QTest::addRow("bold sans %d px", px) << Test::RenderText(text, light);
            STextStyle dark = STextStyle::Dark(QStringLiteral("Liberation Serif"), px);
            QTest::addRow("serif %d px, dark", px) << Test::RenderText(text, dark);
        }
    }

    void largeLettersStaySolid()
    {
        QFETCH(QImage, picture);
        int dpi = 0;
        const QImage prepared = CImagePreparation().Prepare(picture, 96, &dpi);
        CImagePreparation::SOptions plain;
        plain.bLocalGround = false;
        const QImage grey = CImagePreparation(plain).Prepare(picture, 96, &dpi);
        // The shares can be compared only over equal areas. The local-ground result must then keep
        // more than 85 % of the plain ink: 0.20 in the grey picture asks for over 0.17. Being
        // strict, the comparison also fails when both pictures are blank.
        QCOMPARE(prepared.size(), grey.size());
        // The plain grey picture's ink is the letters' whole strokes.
        QVERIFY2(
            InkShare(prepared) > 0.85 * InkShare(grey),
            qPrintable(
                QStringLiteral("ink %1 against %2").arg(InkShare(prepared)).arg(InkShare(grey))));
    }

    void scaleFollowsTextHeight_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("fitTextHeight");
        QTest::addColumn<int>("expectedDpi");
        const QString sans = QStringLiteral("DejaVu Sans");
        const QString serif = QStringLiteral("Liberation Serif");
        const auto render = [](const QString& text, const STextStyle& style) {
            return Test::RenderText(text, style);
        };
        QTest::newRow("11 px UI text")
            << render(kParagraph, STextStyle::Light(sans, 11)) << true << 192;
        QTest::newRow("16 px body text, dark")
            << render(kParagraph, STextStyle::Dark(sans, 16)) << true << 192;
        QTest::newRow("16 px serif")
            << render(kParagraph, STextStyle::Light(serif, 16)) << true << 192;
        // Between 16 and 20 pixels the expectation changes from doubling (192) to reading as it is
        // (96).
        QTest::newRow("20 px editor text")
            << render(kParagraph, STextStyle::Light(sans, 20)) << true << 96;
        QTest::newRow("28 px heading, dark")
            << render(kParagraph, STextStyle::Dark(serif, 28)) << true << 96;
        // With fitting off, the size of the letters no longer counts and 96 dpi is doubled, where
        // the heading of the same size above stays at 96.
        QTest::newRow("28 px, fixed magnification")
            << render(kParagraph, STextStyle::Light(sans, 28)) << false << 192;
        STextStyle hiDpi = STextStyle::Light(sans, 13);
        hiDpi.dDevicePixelRatio = 2.0;
        QTest::newRow("13 px at ratio 2") << render(kParagraph, hiDpi) << true << 192;
        // The previous row already holds its rendered picture, so changing the style here does not
        // affect it.
        hiDpi.nPixelSize = 7;
        // Measured pixels win over the resolution: these letters are small however sharp.
        QTest::newRow("7 px at ratio 2") << render(kParagraph, hiDpi) << true << 384;
        // The paragraph has many more letters than the one-word heading, and the expected doubling
        // means that the small text decides.
        QTest::newRow("large heading over small labels")
            << Stack({render(QStringLiteral("Preferences"), STextStyle::Light(sans, 28)),
                      render(kParagraph, STextStyle::Light(sans, 12))},
                     false)
            << true << 192;
        // Frame and rule are not letters and must not disturb the measured height.
        QTest::newRow("small text in a frame with a rule")
            << Stack({render(kParagraph, STextStyle::Light(sans, 12)),
                      render(kParagraph, STextStyle::Light(sans, 12))},
                     true)
            << true << 192;
        // Two letters are too few to measure, so 96 dpi is doubled although text of this size
        // would otherwise be left as it is.
        QTest::newRow("one large word")
            << render(QStringLiteral("OK"), STextStyle::Light(sans, 28)) << true << 192;
        QImage noise(200, 60, QImage::Format_RGB32);
        noise.fill(Qt::white);
        // Every second row stays white and the black pixels in a row are three apart, shifted by
        // one from one black row to the next (columns 0, 3, 6, then 1, 4, 7). No two of them
        // touch, so nothing forms a letter.
        for (int y = 0; y < noise.height(); y += 2)
            for (int x = (y / 2) % 3; x < noise.width(); x += 3)
                noise.setPixelColor(x, y, Qt::black);
        QTest::newRow("speckles, no letters") << noise << true << 192;
    }
    void scaleFollowsTextHeight()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, fitTextHeight);
        QFETCH(int, expectedDpi);
        CImagePreparation::SOptions options;
        options.bFitTextHeight = fitTextHeight;

        int dpi = 0;
        const QImage prepared =
            CImagePreparation(options).Prepare(picture, 96 * picture.devicePixelRatio(), &dpi);

        QCOMPARE(dpi, expectedDpi);
        // Recovers the scale from the reported resolution: 384 / (96 x 2) = 2 for the 7-pixel text
        // at ratio 2. The height must agree with it, so the picture and its reported resolution
        // cannot drift apart. The 2 * 16 is the default padding above and below; changing that
        // default means changing this line.
        const double scale = dpi / (96 * picture.devicePixelRatio());
        QCOMPARE(prepared.height(), int(std::lround(picture.height() * scale)) + 2 * 16);
    }

    void paddingSurroundsPicture()
    {
        QImage picture(10, 5, QImage::Format_RGB32);
        picture.fill(QColor(200, 200, 200));
        CImagePreparation::SOptions options;
        // A fixed scale replaces the doubling that 96 dpi would bring, so the expected size is
        // just the padding on both sides: 10 + 14 = 24 and 5 + 14 = 19.
        options.dScale = 1.0;
        options.nPadding = 7;
        // The grey picture keeps its ground's level; a local-ground map would make it white.
        options.bLocalGround = false;

        // The resolution is not needed here, and a null pointer for it is accepted.
        const QImage prepared = CImagePreparation(options).Prepare(picture, 96, nullptr);

        QCOMPARE(prepared.size(), QSize(24, 19));
        QCOMPARE(qGray(prepared.pixel(0, 0)), 200);
    }

    // A picture from the clipboard can hold text on a see-through ground; the ground is
    // paper, and the letters on it stay ink. Taken as it is, the ground would be black, as
    // dark as the letters.
    void transparentGroundIsPaper_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<bool>("localGround");
        // Straight alpha, premultiplied alpha and another byte order, each with and without the
        // local ground, make six rows.
        const QImage::Format formats[] = {
            QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888};
        for (QImage::Format format : formats) {
            QTest::addRow("format %d, ground per pixel", int(format)) << format << true;
            QTest::addRow("format %d, one ground", int(format)) << format << false;
        }
    }
    void transparentGroundIsPaper()
    {
        QFETCH(QImage::Format, format);
        QFETCH(bool, localGround);
        QImage picture(120, 30, format);
        // A new QImage holds uninitialised pixels, so it has to be filled before drawing.
        // Qt::transparent is black with zero alpha, which is why merely dropping the alpha would
        // give a black ground.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Settings"));
        painter.end();
        CImagePreparation::SOptions options;
        options.bLocalGround = localGround;

        const QImage prepared = CImagePreparation(options).Prepare(picture, 96, nullptr);

        QVERIFY2(qGray(prepared.pixel(0, 0)) > 240,
                 qPrintable(QString::number(qGray(prepared.pixel(0, 0)))));
        // Stricter than the 128 used for the themes, since the ground here should be close to
        // white.
        QVERIFY2(Mean(prepared) > 200, qPrintable(QString::number(Mean(prepared))));
        const double ink = InkShare(prepared);
        QVERIFY2(ink > 0.02 && ink < 0.4, qPrintable(QString::number(ink)));
        QVERIFY2(Darkest(prepared) < 64, qPrintable(QString::number(Darkest(prepared))));
    }

    void otsuSplitsBetweenTheModes()
    {
        // Two dark peaks with 150 pixels and two light ones with 700. Splitting at 35 gives means
        // of about 32 and 224, further apart and better balanced than splitting inside a pair: at
        // 30 the light side's mean drops to about 212.
        std::array<qint64, 256> histogram{};
        histogram[30] = 100;
        histogram[35] = 50;
        histogram[220] = 400;
        histogram[230] = 300;

        const int threshold = CImagePreparation::OtsuThreshold(histogram);

        // The levels from 35 to 219 all split the histogram alike, as no pixel lies between the
        // peaks, so the whole range is accepted. Including 35 means that a pixel equal to the
        // threshold counts as dark.
        QVERIFY2(threshold >= 35 && threshold < 220, qPrintable(QString::number(threshold)));
    }
};

// Creates the main function and the application object, which must exist before text is drawn with
// a QFont. The moc file is included below because the Q_OBJECT class is declared in a source file
// rather than a header.
QTEST_MAIN(CImagePreparationTest)
#include "tst_ImagePreparation.moc"
