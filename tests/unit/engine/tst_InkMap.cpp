// The ink map's stages, each shown by a small picture whose outcome that stage decides:
// light text on a dark ground, a faint line of text beside a strong one, a thin rule beside
// text, a bold block, a picture without a flat ground. Letters are drawn as stems so that
// no font decides the outcome.

#include "engine/InkMap.h"

#include <QBuffer>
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

/// The picture saved as a JPEG of that quality and decoded again; null when Qt cannot.
QImage AsJpeg(const QImage& picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", quality))
        return {};
    return QImage::fromData(bytes, "JPG").convertToFormat(QImage::Format_RGB32);
}

/// Dark pixels of the map within rect.
int DarkIn(const QImage& map, const QRect& rect)
{
    int dark = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            dark += qGray(map.pixel(x, y)) < kDark;
    return dark;
}

/// Columns of rect that are dark over half its height or more: what reads as "|".
int DarkColumns(const QImage& map, const QRect& rect)
{
    int columns = 0;
    for (int x = rect.left(); x <= rect.right(); ++x)
        columns += 2 * DarkIn(map, QRect(x, rect.top(), 1, rect.height())) >= rect.height();
    return columns;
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
    /// A filled button in a mostly white JPEG (a dialog shared in a chat): the smeared edges
    /// of its fill are ground, not lines beside its text ("[ Move to Trash |"), and its
    /// light stems stay ink. The picture is mostly one white ground, so it is judged a JPEG
    /// by its tiles that hold more.
    void buttonEdgesOfAJpegAreGround_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<int>("quality");
        for (const int quality : {50, 70}) {
            QTest::addRow("blue, quality %d", quality) << QColor(0x35, 0x84, 0xe4) << quality;
            QTest::addRow("red, quality %d", quality) << QColor(0xc0, 0x1c, 0x28) << quality;
            QTest::addRow("dark, quality %d", quality) << QColor(0x33, 0x33, 0x33) << quality;
        }
    }
    void buttonEdgesOfAJpegAreGround()
    {
        QFETCH(QColor, fill);
        QFETCH(int, quality);

        const QRect button(200, 25, 190, 40);
        QImage picture = Ground(420, 90, Qt::white);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(button, 5, 5);
        }
        picture = Stems(picture, 39, Qt::black, 8); // a label beside it
        {
            QPainter painter(&picture);
            for (int i = 0; i < 12; ++i)
                painter.fillRect(230 + 6 * i, 39, 2, 12, Qt::white);
        }
        const QImage jpeg = AsJpeg(picture, quality);
        QVERIFY(!jpeg.isNull());
        const QImage map = Ocr::CInkMap().Build(jpeg);
        QVERIFY(!map.isNull());
        // The left and right edges, away from the rounded corners.
        const QRect left(button.left() - 2, button.top() + 8, 6, button.height() - 16);
        const QRect right(button.right() - 3, button.top() + 8, 6, button.height() - 16);
        QCOMPARE(DarkColumns(map, left), 0);
        QCOMPARE(DarkColumns(map, right), 0);
        QVERIFY2(DarkIn(map, QRect(230, 39, 72, 12)) >= 12 * 12, "the stems in the button");
    }

    void floatColoursComeOutSound_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<float>("value");
        QTest::addColumn<QRgb>("expected");

        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float infinity = std::numeric_limits<float>::infinity();
        for (const auto format : {QImage::Format_RGBX16FPx4, QImage::Format_RGBA32FPx4}) {
            const QByteArray name = format == QImage::Format_RGBX16FPx4 ? "half" : "float";
            QTest::newRow(QByteArray(name + " NaN").constData())
                << int(format) << nan << qRgb(0, 0, 0);
            QTest::newRow(QByteArray(name + " infinity").constData())
                << int(format) << infinity << qRgb(255, 255, 255);
            QTest::newRow(QByteArray(name + " below zero").constData())
                << int(format) << -infinity << qRgb(0, 0, 0);
            QTest::newRow(QByteArray(name + " half").constData())
                << int(format) << 0.5f << qRgb(128, 128, 128);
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

    // RGB32 leaves a pixel's top byte unused, and pictures arrive with anything in it.
    void unusedTopByteIsNoColour()
    {
        QImage picture(33, 9, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                row[x] = (QRgb(x * 7 + y * 31) << 24) | 0x336699u;
        }
        const QImage opaque = Ocr::OpaqueOnWhite(picture);
        for (int y = 0; y < opaque.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(opaque.constScanLine(y));
            for (int x = 0; x < opaque.width(); ++x)
                QCOMPARE(row[x], QRgb(0xff336699u));
        }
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
