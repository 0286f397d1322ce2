// A list's bullets read as letters or marks are bullets again; letters and marks that are
// what they look like stay.

#include "engine/Bullets.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

using Ocr::SReadLine;

namespace {

/// A line "<mark> Lines of text" drawn dark on light in family at px, and the line's words
/// as Tesseract gives them, the first one read as reading; the boxes lie on the ink.
QImage DrawLine(const QString& family, int px, const QString& mark, const QString& reading,
                SReadLine* line)
{
    QFont font(family);
    // The size is set in pixels, so the glyphs come out equally large whatever the screen's
    // resolution. A family that is not installed is replaced by Qt without an error, and the row
    // then tests another font's shapes.
    font.setPixelSize(px);
    const QFontMetrics metrics(font);
    // With the baseline at two thirds of the height, nothing is cut off above or below: at 26 px
    // the picture is 520 by 78 and the baseline lies at 52.
    QImage picture(px * 20, px * 3, QImage::Format_Grayscale8);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int baseline = px * 2;
    int x = px;
    *line = SReadLine{};
    const QStringList words = {mark, QStringLiteral("Lines"), QStringLiteral("of"),
                               QStringLiteral("text")};
    for (const QString& word : words) {
        painter.drawText(x, baseline, word);
        QPainterPath path;
        path.addText(x, baseline, font, word);
        // The outline gives the ink alone, not the advance width or line height, so a bullet's box
        // stays small and keeps its height above the baseline. Rounding outwards and one more
        // pixel on each side take in the soft edge of antialiasing.
        const QRect box = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        // Only the first word can differ from what is drawn, since none of the others equals a
        // mark used by the tests.
        line->words.append({word == mark ? reading : word, box, 90, 0, {}});
        line->box |= box;
        // The advance is measured with the space, so the next word starts where it would in
        // running text.
        x += metrics.horizontalAdvance(word + u' ');
    }
    return picture;
}

} // namespace

class CBulletsTest : public QObject
{
    Q_OBJECT

private slots:
    // Where reading and expected differ, the mark must be replaced; where they are equal, the word
    // must come back unchanged.
    void firstMarkOfALine_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("px");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("expected");
        QTest::newRow("round bullet read as e") << "DejaVu Sans" << 26 << "\u2022"
                                                << "e"
                                                << "\u2022";
        QTest::newRow("round bullet read as o, serif") << "Liberation Serif" << 30 << "\u2022"
                                                       << "o"
                                                       << "\u2022";
        QTest::newRow("round bullet read as *, small") << "Liberation Sans" << 16 << "\u2022"
                                                       << "*"
                                                       << "\u2022";
        QTest::newRow("square bullet read as +") << "DejaVu Sans" << 26 << "\u25AA"
                                                 << "+"
                                                 << "\u25AA";
        QTest::newRow("a letter e stays") << "DejaVu Sans" << 26 << "e"
                                          << "e"
                                          << "e";
        QTest::newRow("a letter o stays") << "Liberation Sans" << 30 << "o"
                                          << "o"
                                          << "o";
        QTest::newRow("a capital O stays") << "DejaVu Sans" << 26 << "O"
                                           << "O"
                                           << "O";
        QTest::newRow("an asterisk stays") << "Liberation Serif" << 30 << "*"
                                           << "*"
                                           << "*";
        QTest::newRow("a plus stays") << "DejaVu Sans" << 26 << "+"
                                      << "+"
                                      << "+";
        // A status light or a record button beside a label: a disc as tall as capitals.
        QTest::newRow("a disc as tall as capitals stays") << "DejaVu Sans" << 26 << "\u25CF"
                                                          << "O"
                                                          << "O";
        QTest::newRow("a zero stays") << "DejaVu Sans Mono" << 26 << "0"
                                      << "0"
                                      << "0";
    }

    void firstMarkOfALine()
    {
        QFETCH(QString, family);
        QFETCH(int, px);
        QFETCH(QString, mark);
        QFETCH(QString, reading);
        QFETCH(QString, expected);
        SReadLine line;
        const QImage picture = DrawLine(family, px, mark, reading, &line);
        // The list is changed in place, so the checks below look into it; line itself is a copy
        // and keeps the old reading.
        QList<SReadLine> lines = {line};
        // The return value has to tell whether anything changed: true for the bullet read as "e",
        // false for a real "e".
        QCOMPARE(Ocr::RestoreBullets(lines, picture), expected != reading);
        QCOMPARE(lines.constFirst().words.constFirst().strText, expected);
        QCOMPARE(lines.constFirst().words.at(1).strText, QStringLiteral("Lines"));
    }

    void aLoneMarkIsNoBullet()
    {
        SReadLine line;
        const QImage picture = DrawLine(QStringLiteral("DejaVu Sans"), 26, QStringLiteral("\u2022"),
                                        QStringLiteral("e"), &line);
        // Only the word list is cut to the mark. The picture and the line's box still cover the
        // text after it, so the missing words are what must prevent the change.
        line.words.resize(1);
        QList<SReadLine> lines = {line};
        QVERIFY(!Ocr::RestoreBullets(lines, picture));
        QCOMPARE(lines.constFirst().words.constFirst().strText, QStringLiteral("e"));
    }
};

// Fonts need a running GUI application, which this macro sets up before the tests start.
QTEST_MAIN(CBulletsTest)
#include "tst_Bullets.moc"
