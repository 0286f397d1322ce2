// Real-engine readings of screen pieces that mix grounds: a highlighted row among plain
// ones, a dark bar above a light page, a dark pane beside a light one, white on coloured
// buttons, a greyed entry, grid lines; and the ink map's answers to odd pictures.

#include "engine/InkMap.h"
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"
#include "support/TextFixture.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

/// One stretch of a picture: its ground and the text drawn on it.
struct SBand
{
    // May hold several lines separated by "\n", but of the layouts only Columns sizes its
    // rectangle for them; a band in another layout needs a single line, or its text runs out of
    // its ground.
    QString strText;
    QColor clrText;
    QColor clrGround;
};

// Decides geometry alone: ExpectedLines does not look at it, so the expected text of a scene is
// the same in any layout.
enum class ELayout
{
    Rows,
    Columns,
    Buttons,
    Grid
};

struct SScene
{
    ELayout eLayout = ELayout::Rows;
    QList<SBand> bands;
};

const QColor kInk(0x20, 0x20, 0x20);
const QColor kPage(Qt::white);

/// Rows stacked as in a list or page; columns side by side as two panes (each band's text
/// split on "\n" into its lines); buttons in a row on a light form; grid: rows of cells with
/// one-pixel lines between them.
QImage Render(const SScene& scene, const QString& family, int pixelSize, qreal dpr)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    // The 8 spare pixels are split evenly by the baseline formula below, 4 above the text and 4
    // below it.
    const int lineHeight = metrics.height() + 8;
    const int pad = 10;

    // Runs parallel to scene.bands: rects[i] is the ground of bands[i]. Every layout branch has to
    // append exactly one rectangle per band, since the painting loop indexes both lists with the
    // same i.
    QList<QRect> rects;
    QSize size;
    if (scene.eLayout == ELayout::Columns) {
        int x = 0, height = 0;
        for (const SBand& band : scene.bands) {
            int width = 0;
            const QStringList lines = band.strText.split(u'\n');
            for (const QString& line : lines)
                width = std::max(width, metrics.horizontalAdvance(line));
            // A pane of two lines is the widest line plus 20 wide and 2 * lineHeight + 20 high.
            rects.append(QRect(x, 0, width + 2 * pad, int(lines.size()) * lineHeight + 2 * pad));
            x += rects.last().width();
            height = std::max(height, rects.last().height());
        }
        // Stretches every pane to the tallest one, so that no strip of white page shows beneath a
        // shorter dark pane and adds an edge the scene does not mean to have.
        for (QRect& rect : rects)
            rect.setHeight(height);
        size = QSize(x, height);
    } else if (scene.eLayout == ELayout::Buttons) {
        int x = pad;
        for (const SBand& band : scene.bands) {
            // The text starts pad pixels from the left edge, so of the 28 extra pixels 10 lie
            // before it and 18 after it.
            rects.append(QRect(x, pad, metrics.horizontalAdvance(band.strText) + 28, lineHeight));
            x += rects.last().width() + pad;
        }
        // The loop leaves x one pad beyond the last button, so x already includes the right
        // margin.
        size = QSize(x, lineHeight + 2 * pad);
    } else {
        // Rows and Grid share this: each band is as wide as the widest text and they stack without
        // a gap, so neighbouring grounds touch directly.
        int width = 0;
        for (const SBand& band : scene.bands)
            width = std::max(width, metrics.horizontalAdvance(band.strText));
        for (int i = 0; i < scene.bands.size(); ++i)
            rects.append(QRect(0, i * lineHeight, width + 2 * pad, lineHeight));
        size = QSize(width + 2 * pad, int(scene.bands.size()) * lineHeight);
    }

    // Only the pixel buffer grows with dpr. All rectangles and the font stay in logical units and
    // the painter scales them, so a 13 pixel font at dpr 2 is drawn 26 pixels high.
    QImage image(size * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(kPage);
    QPainter painter(&image);
    painter.setFont(font);
    for (int i = 0; i < scene.bands.size(); ++i) {
        const SBand& band = scene.bands.at(i);
        const QRect rect = rects.at(i);
        painter.fillRect(rect, band.clrGround);
        painter.setPen(band.clrText);
        const QStringList lines = band.strText.split(u'\n');
        // drawText takes the y of the baseline, hence the ascent. With a font height of 15 and an
        // ascent of 12, lineHeight is 23, so in a row at top 0 the baseline is 0 + 4 + 12 = 16. A
        // second line in a pane lies 23 lower, and panes add their top pad as well.
        for (int l = 0; l < lines.size(); ++l)
            painter.drawText(rect.left() + pad,
                             rect.top() + (scene.eLayout == ELayout::Columns ? pad : 0) +
                                 l * lineHeight + (lineHeight - metrics.height()) / 2 +
                                 metrics.ascent(),
                             lines.at(l));
    }
    // Drawn after the bands, because their fills would otherwise cover the lines.
    if (scene.eLayout == ELayout::Grid) {
        painter.setPen(QColor(0xd0, 0xd0, 0xd0));
        for (int i = 0; i <= scene.bands.size(); ++i)
            painter.drawLine(0, i * lineHeight, size.width(), i * lineHeight);
        painter.drawLine(0, 0, 0, size.height());
        painter.drawLine(size.width() - 1, 0, size.width() - 1, size.height());
    }
    painter.end();
    return image;
}

/// Edits needed to find needle somewhere in haystack (free start and end in haystack).
int InfixDistance(const QString& needle, const QString& haystack)
{
    // Row 0 stays all zero, so a match may begin at any position of haystack for free. Two rows
    // are enough because each cell depends only on its left, upper and upper-left neighbours.
    std::vector<int> previous(size_t(haystack.size()) + 1, 0), current(previous.size());
    for (qsizetype i = 1; i <= needle.size(); ++i) {
        // With no haystack used, all i needle characters count as missing. An empty haystack
        // therefore gives the length of needle.
        current[0] = int(i);
        for (qsizetype j = 1; j <= haystack.size(); ++j) {
            const int substitution =
                previous[size_t(j - 1)] + (needle.at(i - 1) == haystack.at(j - 1) ? 0 : 1);
            // The first term drops a needle character, the second skips a surplus haystack
            // character within the match, the third matches or replaces one.
            current[size_t(j)] =
                std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, substitution});
        }
        // After the swap previous holds the row just finished. The old values left in current do
        // no harm, as the next round writes index 0 and then each j before reading it.
        std::swap(previous, current);
    }
    // Taking the smallest cell of the last row lets the match end anywhere. "Quit" in "x Qult"
    // gives 1, for the one wrong letter; the "x " before it costs nothing. An empty needle gives
    // 0.
    return *std::min_element(previous.begin(), previous.end());
}

/// Errors per expected character when each expected line may stand in any line of the
/// reading, in any order: panes and buttons have no one reading order.
double LineErrorRate(const QStringList& expected, const QString& reading)
{
    const QStringList got = reading.split(u'\n');
    int errors = 0;
    qsizetype total = 0;
    for (const QString& line : expected) {
        // Both sides go through the same normalisation, and total counts normalised characters, so
        // the rate refers to what is really compared.
        const QString want = Test::NormalizedText(line);
        // A line that is not found at all costs its full length, which is also the most
        // InfixDistance can return.
        int best = int(want.size());
        // A candidate is not used up by a match. If the engine puts three buttons on one line,
        // each label still finds itself inside "Save Delete Continue" at no cost. Surplus text
        // goes unpunished here, so callers that care need a length check of their own.
        for (const QString& candidate : got)
            best = std::min(best, InfixDistance(want, Test::NormalizedText(candidate)));
        errors += best;
        total += want.size();
    }
    // Two errors in 80 characters give 0.025. The test for zero avoids a division by zero when
    // nothing was expected.
    return total ? double(errors) / double(total) : 0.0;
}

// Splits at the same "\n" as Render, so one drawn line is one expected line.
QStringList ExpectedLines(const SScene& scene)
{
    QStringList lines;
    for (const SBand& band : scene.bands)
        lines += band.strText.split(u'\n');
    return lines;
}

/// A photograph's worth of busy ground: soft blobs of many colours over each other, some of
/// them near white, as flowers, sky and faces give.
QImage BusyGround(QSize size, quint32 seed)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 60));
    QRandomGenerator random(seed);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        const QPointF centre(random.bounded(size.width()), random.bounded(size.height()));
        const qreal radius = 20 + random.bounded(120);
        QRadialGradient gradient(centre, radius);
        const QColor colour = QColor::fromHsv(random.bounded(360), 80 + random.bounded(175),
                                              60 + random.bounded(196));
        gradient.setColorAt(0, colour);
        QColor edge = colour;
        edge.setAlpha(0);
        gradient.setColorAt(1, edge);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, radius, radius);
    }
    // The fine detail of leaves and petals, and the grain of a camera.
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        painter.setPen(
            QPen(QColor::fromHsv(random.bounded(360), random.bounded(256), random.bounded(256)),
                 0.5 + random.bounded(2.0)));
        const QPointF from(random.bounded(size.width()), random.bounded(size.height()));
        painter.drawLine(from, from + QPointF(random.bounded(40) - 20, random.bounded(40) - 20));
    }
    painter.end();
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int grain = random.bounded(31) - 15;
            row[x] = qRgb(std::clamp(qRed(row[x]) + grain, 0, 255),
                          std::clamp(qGreen(row[x]) + grain, 0, 255),
                          std::clamp(qBlue(row[x]) + grain, 0, 255));
        }
    }
    return picture;
}

/// A caption over the ground, centred line by line as video players and slides set it: its
/// letters filled with fill, and outlined or shadowed in black.
QImage Caption(const QImage& ground, const QStringList& lines, const QColor& fill, bool outline)
{
    QImage picture = ground;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    const QFontMetrics metrics(font);
    const int top = (picture.height() - int(lines.size()) * metrics.height()) / 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QPainterPath path;
        const int x = (picture.width() - metrics.horizontalAdvance(lines.at(i))) / 2;
        path.addText(x, top + int(i) * metrics.height() + metrics.ascent(), font, lines.at(i));
        if (outline) {
            painter.strokePath(path,
                               QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            painter.fillPath(path.translated(2, 2), QColor(0, 0, 0, 200));
        }
        painter.fillPath(path, fill);
    }
    return picture;
}

} // namespace

// The macro must stand at global scope, so it follows the unnamed namespace; it lets SScene travel
// through addColumn and QFETCH.
Q_DECLARE_METATYPE(SScene)

class CUiTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One engine serves all rows of all tests, so a row must not depend on the engine being
        // fresh.
        m_pEngine = std::make_unique<Ocr::CTesseractEngine>(QStringLiteral("eng"));
        QVERIFY(m_dir.isValid());
    }

    void readsMixedGrounds_data()
    {
        QTest::addColumn<SScene>("scene");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<qreal>("dpr");
        // 0: the picture as drawn; else saved as a JPEG of that quality, as a shared
        // screenshot or a video call's frame comes.
        QTest::addColumn<int>("jpegQuality");

        const QColor highlight(0x30, 0x8c, 0xc6);
        const SScene list{ELayout::Rows,
                          {{QStringLiteral("Documents"), kInk, kPage},
                           {QStringLiteral("Meeting notes"), kInk, kPage},
                           {QStringLiteral("Quarterly report.xlsx"), Qt::white, highlight},
                           {QStringLiteral("Photos from Lisbon"), kInk, kPage},
                           {QStringLiteral("Archive 2025"), kInk, kPage}}};
        const SScene bar{ELayout::Rows,
                         {{QStringLiteral("Project Settings"), QColor(0xf0, 0xf0, 0xf0),
                           QColor(0x2b, 0x2b, 0x2b)},
                          {QStringLiteral("Choose where new projects are stored"), kInk, kPage},
                          {QStringLiteral("and how often they are backed up."), kInk, kPage}}};
        const SScene panes{ELayout::Columns,
                           {{QStringLiteral("int main(int argc, char** argv)\n"
                                            "    return run(argc, argv);"),
                             QColor(0xd4, 0xd4, 0xd4), QColor(0x1e, 0x1e, 0x1e)},
                            {QStringLiteral("Release notes for version 2.4\n"
                                            "Faster start on large folders."),
                             kInk, kPage}}};
        const SScene buttons{ELayout::Buttons,
                             {{QStringLiteral("Save"), Qt::white, QColor(0x2e, 0x7d, 0x32)},
                              {QStringLiteral("Delete"), Qt::white, QColor(0xc6, 0x28, 0x28)},
                              {QStringLiteral("Continue"), Qt::white, QColor(0x15, 0x65, 0xc0)}}};
        const SScene menu{ELayout::Rows,
                          {{QStringLiteral("Open File"), kInk, kPage},
                           {QStringLiteral("Export as PDF"), kInk, kPage},
                           {QStringLiteral("Print Preview"), QColor(0xb0, 0xb0, 0xb0), kPage},
                           {QStringLiteral("Quit"), kInk, kPage}}};
        const SScene grid{ELayout::Grid,
                          {{QStringLiteral("Invoice 1042 2026-12-15 1,234.56"), kInk, kPage},
                           {QStringLiteral("Refund 77 2027-01-04 -45.90"), Qt::white, highlight},
                           {QStringLiteral("Invoice 1050 2027-01-09 12,000.00"), kInk, kPage}}};

        const QList<std::pair<const char*, SScene>> scenes = {
            {"highlighted row", list},
            {"dark bar above page", bar},
            {"dark pane beside light", panes},
            {"white on coloured buttons", buttons},
            {"greyed entry", menu},
            {"grid with selected row", grid}};
        for (const auto& [name, scene] : scenes) {
            QTest::addRow("%s, DejaVu Sans 13", name)
                << scene << QStringLiteral("DejaVu Sans") << 13 << qreal(1) << 0;
            QTest::addRow("%s, Liberation Serif 12", name)
                << scene << QStringLiteral("Liberation Serif") << 12 << qreal(1) << 0;
        }
        QTest::addRow("highlighted row, Liberation Sans 13 x2")
            << list << QStringLiteral("Liberation Sans") << 13 << qreal(2) << 0;
        QTest::addRow("dark pane beside light, DejaVu Sans Mono 12 x2")
            << panes << QStringLiteral("DejaVu Sans Mono") << 12 << qreal(2) << 0;
        // JPEG rings around letters and leaves few pixels of a coloured ground alike.
        QTest::addRow("dark bar above page, JPEG 60")
            << bar << QStringLiteral("DejaVu Sans") << 13 << qreal(1) << 60;
        QTest::addRow("highlighted row, JPEG 70")
            << list << QStringLiteral("DejaVu Sans") << 13 << qreal(1) << 70;
    }

    /// Every line is read, whatever its ground, and little else: rules, frames and unread
    /// dark stretches would add junk.
    void readsMixedGrounds()
    {
        QFETCH(SScene, scene);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(qreal, dpr);
        QFETCH(int, jpegQuality);

        QImage picture = Render(scene, family, pixelSize, dpr);
        if (jpegQuality > 0) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture.save(&buffer, "JPG", jpegQuality));
            picture = QImage::fromData(jpeg, "JPG");
            QVERIFY(!picture.isNull());
        }
        const QString path = m_dir.filePath(QStringLiteral("page.tif"));
        QFile(path).open(QIODevice::WriteOnly);
        SaveBitmapAsTiff(picture, path);
        const QString reading = RecognizeFile(*m_pEngine, path);

        const QStringList expected = ExpectedLines(scene);
        const double rate = LineErrorRate(expected, reading);
        QVERIFY2(
            rate <= 0.03,
            qPrintable(QStringLiteral("line error %1 %, read: %2").arg(rate * 100).arg(reading)));
        qsizetype want = 0;
        for (const QString& line : expected)
            want += Test::NormalizedText(line).size();
        QVERIFY2(Test::NormalizedText(reading).size() <= want + want / 10 + 4,
                 qPrintable(QStringLiteral("junk in: %1").arg(reading)));
    }

    void readsCaptionsOnPhotographs_data()
    {
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<quint32>("seed");

        QTest::newRow("white, outlined") << QColor(Qt::white) << true << 3u;
        QTest::newRow("white, shadowed") << QColor(Qt::white) << false << 5u;
        QTest::newRow("yellow, outlined") << QColor(255, 230, 40) << true << 7u;
    }
    /// Captions of one light colour, outlined or shadowed, over a photograph: each pixel's
    /// ground is the photograph's, the grey picture mixes both; only the letters' own
    /// colour parts them from it.
    void readsCaptionsOnPhotographs()
    {
        QFETCH(QColor, fill);
        QFETCH(bool, outline);
        QFETCH(quint32, seed);

        const QStringList lines = {QStringLiteral("Where did you put the keys?"),
                                   QStringLiteral("On the shelf next to the door.")};
        const QImage picture = Caption(BusyGround(QSize(640, 170), seed), lines, fill, outline);
        const QString path = m_dir.filePath(QStringLiteral("caption.tif"));
        QFile(path).open(QIODevice::WriteOnly);
        SaveBitmapAsTiff(picture, path);
        const QString reading = RecognizeFile(*m_pEngine, path);
        QVERIFY2(Test::CharacterErrorRate(lines.join(u' '), reading) <= 0.05,
                 qPrintable(QStringLiteral("read: %1").arg(reading)));
    }

    void readsUnderscores_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<QString>("language");

        // Tesseract reads many an underscore between letters as a blank.
        QTest::newRow("code, monospace")
            << QStringLiteral("SELECT name, created_at\nFROM user_accounts\nWHERE created_at > 0")
            << QStringLiteral("DejaVu Sans Mono") << 15 << false << QStringLiteral("eng");
        QTest::newRow("names, proportional")
            << QStringLiteral("def load_settings(path):\n    return read_file(path)")
            << QStringLiteral("DejaVu Sans") << 14 << false << QStringLiteral("eng");
        // What looks like one but is not: an underlined link, and the dots of an "ü" under
        // the gap between two words.
        QTest::newRow("underlined link")
            << QStringLiteral("Open the release notes page") << QStringLiteral("DejaVu Sans") << 14
            << true << QStringLiteral("eng");
        QTest::newRow("dots of the line below")
            << QStringLiteral("Prüfen Sie Ihre Angaben und wählen Sie dann Weiter,\n"
                              "um die Bestellung über 149,90 Euro zu bestätigen.")
            << QStringLiteral("Liberation Sans") << 12 << false << QStringLiteral("deu");
    }
    /// An underscore between two words comes out as one, and nothing else does.
    void readsUnderscores()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, underline);
        QFETCH(QString, language);

        Test::STextStyle style = Test::STextStyle::Light(family, pixelSize);
        QImage picture = Test::RenderText(text, style);
        if (underline) {
            // The link's underline, as a browser draws it under the whole text.
            QPainter painter(&picture);
            const QRect ink = picture.rect().adjusted(8, 0, -8, 0);
            painter.fillRect(QRect(ink.left(), picture.height() * 3 / 4, ink.width(), 1),
                             style.clrText);
        }
        Ocr::CTesseractEngine engine(language);
        const QString path = m_dir.filePath(QStringLiteral("underscores.tif"));
        QFile(path).open(QIODevice::WriteOnly);
        SaveBitmapAsTiff(picture, path);
        const QString reading = RecognizeFile(engine, path);
        QVERIFY2(Test::CharacterErrorRate(text, reading) <= 0.02,
                 qPrintable(QStringLiteral("read: %1").arg(reading)));
        QCOMPARE(reading.count(u'_'), text.count(u'_'));
    }

    void readsBoldHeadingOnBanner_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("dpr");
        for (const QString& family :
             {QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")})
            for (const qreal dpr : {1.0, 2.0})
                QTest::addRow("%s x%g", qPrintable(family), dpr) << family << dpr;
    }

    /// A bold heading's strokes are wider than the flat squares that mark ground; taking
    /// their insides for ground would leave hollow letters.
    void readsBoldHeadingOnBanner()
    {
        QFETCH(QString, family);
        QFETCH(qreal, dpr);

        Test::STextStyle style = Test::STextStyle::Light(family, 30);
        style.bBold = true;
        style.clrText = Qt::white;
        style.clrBackground = QColor(0x0b, 0x3d, 0x91);
        style.dDevicePixelRatio = dpr;
        const QString text = QStringLiteral("Welcome back");
        const QString path = m_dir.filePath(QStringLiteral("heading.tif"));
        QFile(path).open(QIODevice::WriteOnly);
        SaveBitmapAsTiff(Test::RenderText(text, style), path);

        const QString reading = RecognizeFile(*m_pEngine, path);
        // Stricter than the mixed scenes: one wrong character fails the row.
        QVERIFY2(Test::CharacterErrorRate(text, reading) <= 0.0,
                 qPrintable(QStringLiteral("read: %1").arg(reading)));
    }

    void inkMapOfOddPictures_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("expectMap");

        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(Qt::blue);
        QImage line(300, 1, QImage::Format_RGB32);
        line.fill(Qt::black);
        QImage noise(120, 60, QImage::Format_RGB32);
        // The fixed seed gives the same noise on each run, so this row cannot fail by chance.
        QRandomGenerator random(7);
        // The generator also fills the top byte, which is alpha; the mask sets it to opaque, as
        // Format_RGB32 expects.
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, random.generate() | 0xff000000u);
        QImage transparent(80, 40, QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        QImage dark(90, 50, QImage::Format_RGB32);
        dark.fill(QColor(0x1e, 0x1e, 0x1e));

        // The second column says whether a map is expected at all. Even a single pixel and a
        // picture one row high must give one, while noise must not.
        QTest::newRow("empty") << QImage() << false;
        QTest::newRow("one pixel") << one << true;
        QTest::newRow("one row") << line << true;
        QTest::newRow("noise, no flat ground") << noise << false;
        QTest::newRow("transparent") << transparent << true;
        QTest::newRow("plain dark ground") << dark << true;
    }

    /// Odd pictures give no map (the caller falls back to grey) or a white one of the same
    /// size: a plain ground holds no ink, whatever its colour.
    void inkMapOfOddPictures()
    {
        QFETCH(QImage, image);
        QFETCH(bool, expectMap);

        const QImage map = Ocr::CInkMap().Build(image);
        // Whether there is a map comes first, because a null map has no size, format or pixels to
        // compare; for those rows the test ends here.
        QCOMPARE(!map.isNull(), expectMap);
        if (map.isNull())
            return;
        QCOMPARE(map.size(), image.size());
        QCOMPARE(map.format(), QImage::Format_Grayscale8);
        // One darker pixel anywhere fails the row, so a stray speck at a border is noticed too.
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x)
                QCOMPARE(qGray(map.pixel(x, y)), 255);
    }

private:
    std::unique_ptr<Ocr::CTesseractEngine> m_pEngine;
    // Removes the pictures together with the folder when the test object is destroyed.
    QTemporaryDir m_dir;
};

// This main creates an application object with GUI support, which QFont and QFontMetrics need.
QTEST_MAIN(CUiTextTest)
#include "tst_UiText.moc"
