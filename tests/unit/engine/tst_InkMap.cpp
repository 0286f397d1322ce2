// The ink map's stages, each shown by a small picture whose outcome that stage decides:
// light text on a dark ground, a faint line of text beside a strong one, a thin rule beside
// text, a bold block, a picture without a flat ground. Letters are drawn as stems so that
// no font decides the outcome.

#include "engine/InkMap.h"

#include <QFloat16>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <limits>

namespace {

// Ink at least this dark is a stroke to Tesseract.
constexpr int kDark = 128;

/// A picture of ground colour with stems (2 x 12 pixels, 6 apart, as letters stand in a
/// word) of ink colour along the line whose top is y.
QImage Stems(QImage image, int y, QColor ink, int count = 12)
{
    QPainter painter(&image);
    for (int i = 0; i < count; ++i)
        painter.fillRect(20 + 6 * i, y, 2, 12, ink);
    return image;
}

QImage Ground(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage WithRect(QImage image, const QRect& rect, QColor colour)
{
    QPainter(&image).fillRect(rect, colour);
    return image;
}

} // namespace

class CInkMapTest : public QObject
{
    Q_OBJECT

private slots:
    void pixelIsInkOrGround_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<bool>("dark");

        // Polarity: light text on a dark ground is ink, its ground is paper, and a dark bar
        // above a light page reads the same as the page.
        const QImage dark = Stems(Ground(200, 60, QColor(0x20, 0x20, 0x50)), 20, Qt::white);
        QTest::newRow("light on dark: stem") << dark << QPoint(21, 26) << true;
        QTest::newRow("light on dark: ground") << dark << QPoint(150, 50) << false;
        const QImage mixed = Stems(
            Stems(WithRect(Ground(200, 80, Qt::white), {0, 0, 200, 40}, QColor(0x30, 0x30, 0x30)),
                  14, QColor(0xe0, 0xe0, 0xe0)),
            54, Qt::black);
        QTest::newRow("dark bar: its text") << mixed << QPoint(27, 20) << true;
        QTest::newRow("dark bar: page text") << mixed << QPoint(27, 60) << true;
        QTest::newRow("dark bar: page") << mixed << QPoint(150, 70) << false;

        // Stretch per band of lines: a greyed-out entry below a black one, with ground rows
        // between them, is as black as its neighbour; on its own line a faint stem still
        // stands out from its ground.
        const QImage menu =
            Stems(Stems(Ground(200, 70, Qt::white), 10, Qt::black), 40, QColor(0xa0, 0xa0, 0xa0));
        QTest::newRow("greyed-out entry") << menu << QPoint(21, 46) << true;
        QTest::newRow("faint text")
            << Stems(Ground(200, 40, Qt::white), 14, QColor(0xc4, 0xc4, 0xc4)) << QPoint(21, 20)
            << true;

        // The nearest ground: a highlighted row's text close to its edge takes the row's
        // colour beside it, not the page's just above.
        const QColor highlight(0x30, 0x60, 0xc0);
        for (const int gap : {1, 2}) {
            const QImage row =
                Stems(WithRect(Ground(200, 80, Qt::white), {0, 30, 200, 12 + 2 * gap}, highlight),
                      30 + gap, Qt::white);
            QTest::newRow(qPrintable(QStringLiteral("highlighted row, %1 px margin").arg(gap)))
                << row << QPoint(21, 32 + gap) << true;
        }

        // Rules: a one-pixel line longer than any letter beside text goes, the text beside it
        // stays.
        const QImage underline =
            WithRect(Stems(Ground(200, 60, Qt::white), 10, Qt::black), {10, 30, 180, 1}, Qt::black);
        QTest::newRow("rule beside text: rule") << underline << QPoint(100, 30) << false;
        QTest::newRow("rule beside text: text") << underline << QPoint(21, 16) << true;
        // Thickness decides rule or stroke: across a line the ground's edge on either side
        // counts too, so a one-pixel line goes and a two-pixel stroke (a tall letter's stem)
        // stays.
        const QImage separator = WithRect(Ground(120, 100, Qt::white), {60, 10, 1, 80}, Qt::gray);
        QTest::newRow("one-pixel separator") << separator << QPoint(60, 50) << false;
        const QImage stem = WithRect(Ground(120, 100, Qt::white), {60, 30, 2, 40}, Qt::black);
        QTest::newRow("tall stem") << stem << QPoint(60, 50) << true;
        // A flat inside smaller than a rule's length is a bold letter's, not a ground.
        const QImage block = WithRect(Ground(120, 80, Qt::white), {40, 30, 20, 20}, Qt::black);
        QTest::newRow("bold block: inside") << block << QPoint(50, 40) << true;
        QTest::newRow("bold block: page") << block << QPoint(100, 70) << false;
        // A flat area as large as a rule's length in both directions is a ground of its own.
        const QImage pane = WithRect(Ground(160, 120, Qt::white), {40, 30, 60, 60}, Qt::black);
        QTest::newRow("dark pane") << pane << QPoint(70, 60) << false;
    }
    void pixelIsInkOrGround()
    {
        QFETCH(QImage, picture);
        QFETCH(QPoint, probe);
        QFETCH(bool, dark);
        const QImage map = Ocr::CInkMap(5, 32, false).Build(picture);
        QVERIFY(!map.isNull());
        QCOMPARE(map.format(), QImage::Format_Grayscale8);
        QCOMPARE(map.size(), picture.size());
        const int grey = map.constScanLine(probe.y())[probe.x()];
        QVERIFY2((grey <= kDark) == dark, qPrintable(QStringLiteral("grey %1").arg(grey)));
    }

    void withoutFlatGroundNull_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("null");
        QImage noise(120, 80, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xff000000u);
        QTest::newRow("noise") << noise << true;
        // Steps above the flat tolerance everywhere: no ground. A button's slight gradient is
        // one flat ground.
        for (const int step : {9, 2}) {
            QImage gradient(120, 80, QImage::Format_RGB32);
            for (int y = 0; y < gradient.height(); ++y)
                for (int x = 0; x < gradient.width(); ++x)
                    gradient.setPixel(x, y, qRgb(step * x % 256, step * y % 256, 128));
            QTest::newRow(step > 6 ? "steep gradient" : "slight gradient")
                << gradient << (step > 6);
        }
        QTest::newRow("empty") << QImage() << true;
        // A picture smaller than the stroke square is still flat.
        QTest::newRow("tiny flat") << Ground(3, 2, Qt::white) << false;
        QTest::newRow("text on flat ground")
            << Stems(Ground(200, 40, Qt::white), 14, Qt::black) << false;
    }
    void withoutFlatGroundNull()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, null);
        QCOMPARE(Ocr::CInkMap().Build(picture).isNull(), null);
    }

    /// Colours of floating point that are not numbers, or infinite, come out as the nearest
    /// sound value (NaN as 0): Qt leaves them to the processor, and the same picture would
    /// give other pixels each time.
    void floatColoursComeOutSound_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<float>("value");
        QTest::addColumn<QRgb>("expected");

        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float infinity = std::numeric_limits<float>::infinity();
        for (const auto format : {QImage::Format_RGBX16FPx4, QImage::Format_RGBA32FPx4}) {
            const QByteArray name = format == QImage::Format_RGBX16FPx4 ? "half" : "float";
            QTest::newRow(QByteArray(name + " NaN").constData()) << int(format) << nan << qRgb(0, 0, 0);
            QTest::newRow(QByteArray(name + " infinity").constData()) << int(format) << infinity << qRgb(255, 255, 255);
            QTest::newRow(QByteArray(name + " below zero").constData()) << int(format) << -infinity << qRgb(0, 0, 0);
            QTest::newRow(QByteArray(name + " half").constData()) << int(format) << 0.5f << qRgb(128, 128, 128);
        }
    }
    void floatColoursComeOutSound()
    {
        QFETCH(int, format);
        QFETCH(float, value);
        QFETCH(QRgb, expected);

        QImage picture(8, 3, QImage::Format(format));
        const bool half = picture.depth() == 64;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width() * 4; ++x) {
                const float channel = x % 4 == 3 ? 1.0f : value; // opaque
                if (half)
                    reinterpret_cast<qfloat16*>(picture.scanLine(y))[x] = qfloat16(channel);
                else
                    reinterpret_cast<float*>(picture.scanLine(y))[x] = channel;
            }
        }
        const QImage opaque = Ocr::OpaqueOnWhite(picture);
        for (int y = 0; y < opaque.height(); ++y) {
            for (int x = 0; x < opaque.width(); ++x)
                QCOMPARE(opaque.pixel(x, y), expected);
        }
        // One flat colour: all of it ground.
        const QImage map = Ocr::CInkMap().Build(picture);
        QVERIFY(!map.isNull());
        for (int y = 0; y < map.height(); ++y) {
            for (int x = 0; x < map.width(); ++x)
                QCOMPARE(int(map.constScanLine(y)[x]), 255);
        }
    }
};

QTEST_MAIN(CInkMapTest)
#include "tst_InkMap.moc"
