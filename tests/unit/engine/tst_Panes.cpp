// Panes side by side on grounds of their own: where a picture parts into them, what does not
// part it, and the reading of two panes one after the other.

#include "engine/Panes.h"
#include "engine/TesseractEngine.h"
#include "recognition/Adapter.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// Lines of text drawn in a column from left, in colour, one every 20 pixels from the top.
void DrawLines(QPainter& painter, int left, const QColor& colour, const QStringList& lines)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(colour);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(left, 22 + 20 * int(i), lines.at(i));
}

const QStringList kCode = {QStringLiteral("int main(int argc, char** argv)"), QStringLiteral("{"),
                           QStringLiteral("    return run(argc, argv);"), QStringLiteral("}")};
const QStringList kNotes = {QStringLiteral("Release notes for version 2.4"),
                            QStringLiteral("Faster start on large folders."),
                            QStringLiteral("Fixed a crash when saving twice.")};

/// A dark editor beside a light notes pane, split at x = 260; frame: a light window frame
/// of 7 pixels around both.
QImage EditorBesideNotes(int frame)
{
    QImage picture(540, 100 + 2 * frame, QImage::Format_RGB32);
    picture.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter painter(&picture);
    painter.fillRect(0, frame, 260, 100, QColor(0x1e, 0x1e, 0x1e));
    painter.fillRect(260, frame, 280, 100, Qt::white);
    painter.translate(0, frame);
    DrawLines(painter, 6, QColor(0xd4, 0xd4, 0xd4), kCode);
    DrawLines(painter, 266, QColor(0x20, 0x20, 0x20), kNotes);
    return picture;
}

/// Rows of a table across the whole width, every other one shaded, as a file list draws
/// them; selected: the third row in the selection's blue.
QImage ShadedTable(bool selected)
{
    QImage picture(540, 120, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (int row = 0; row < 6; ++row) {
        QColor ground = row % 2 ? QColor(0xe8, 0xe8, 0xe8) : QColor(Qt::white);
        if (selected && row == 2)
            ground = QColor(0x35, 0x84, 0xe4);
        painter.fillRect(0, row * 20, 540, 20, ground);
    }
    DrawLines(painter, 6, Qt::black, {QStringLiteral("report.pdf"), QStringLiteral("budget.xlsx")});
    DrawLines(painter, 300, Qt::black, {QStringLiteral("2.4 MB"), QStringLiteral("96 KB")});
    return picture;
}

} // namespace

class CPanesTest : public QObject
{
    Q_OBJECT

private slots:
    void findsPanes_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QList<int>>("expected"); // where each pane starts, within 3 pixels

        QTest::newRow("dark editor beside light notes") << EditorBesideNotes(0) << QList<int>{260};
        QTest::newRow("the same in a window's frame") << EditorBesideNotes(7) << QList<int>{260};
        {
            // Two grounds parted by a separator line of their own colour.
            QImage picture(500, 120, QImage::Format_RGB32);
            picture.fill(QColor(0x2b, 0x2d, 0x30));
            QPainter painter(&picture);
            painter.fillRect(201, 0, 299, 120, QColor(0xfa, 0xfa, 0xfa));
            painter.fillRect(200, 0, 1, 120, QColor(0x88, 0x88, 0x88));
            QTest::newRow("sidebar, separator line") << picture << QList<int>{200};
        }
        QTest::newRow("shaded rows of a table") << ShadedTable(false) << QList<int>{};
        QTest::newRow("a selected row") << ShadedTable(true) << QList<int>{};
        {
            // A gutter shaded a few levels apart, as editors draw it.
            QImage picture(500, 120, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.fillRect(0, 0, 120, 120, QColor(0xf0, 0xf0, 0xf0));
            QTest::newRow("gutter barely shaded") << picture << QList<int>{};
        }
        {
            // A scroll bar down the right edge is too narrow for a pane.
            QImage picture(500, 120, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.fillRect(486, 0, 14, 120, QColor(0x60, 0x60, 0x60));
            QTest::newRow("scroll bar") << picture << QList<int>{};
        }
        {
            // A dark box in the middle of a page, half its height: a picture, no pane.
            QImage picture(500, 120, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.fillRect(150, 30, 200, 60, QColor(0x30, 0x30, 0x30));
            QTest::newRow("box half as high") << picture << QList<int>{};
        }
        {
            // A spreadsheet's grid at twice the scale: its lines are two pixels wide and run
            // the whole height, white on both sides; a line is no pane's ground.
            QImage picture(560, 160, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QPainter painter(&picture);
            for (const int x : {0, 120, 260, 400, 558})
                painter.fillRect(x, 0, 2, 160, QColor(0x40, 0x40, 0x40));
            for (int y = 0; y < 160; y += 40)
                painter.fillRect(0, y, 560, 2, QColor(0x40, 0x40, 0x40));
            DrawLines(painter, 8, Qt::black, {QStringLiteral("Month"), QStringLiteral("January")});
            QTest::newRow("grid lines at twice the scale") << picture << QList<int>{};
        }
        QTest::newRow("empty picture") << QImage() << QList<int>{};
    }
    void findsPanes()
    {
        QFETCH(QImage, picture);
        QFETCH(QList<int>, expected);

        const QList<int> starts = Ocr::FindPaneStarts(picture);
        QCOMPARE(starts.size(), expected.size());
        for (qsizetype i = 0; i < starts.size(); ++i)
            QVERIFY2(std::abs(starts.at(i) - expected.at(i)) <= 3,
                     qPrintable(QString::number(starts.at(i))));
    }

    /// The editor's lines come before the notes, not row by row beside them as a table's
    /// cells; and a gutter of numbers shaded apart from its code stays before its lines.
    void readsPanesOneAfterTheOther()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("panes.tif"));
        QFile(path).open(QIODevice::WriteOnly);
        SaveBitmapAsTiff(EditorBesideNotes(7), path);
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        const QString text = RecognizeFile(engine, path);
        const qsizetype code = text.indexOf(QStringLiteral("return run"));
        const qsizetype notes = text.indexOf(QStringLiteral("Release notes"));
        QVERIFY2(code >= 0 && notes > code, qPrintable(text));
        QVERIFY2(!text.contains(u'\t'), qPrintable(text));
    }

    void keepsAShadedGutterBeforeItsLines()
    {
        QImage picture(420, 100, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            QPainter painter(&picture);
            painter.fillRect(0, 0, 70, 100, QColor(0x33, 0x33, 0x33));
            DrawLines(painter, 30, QColor(0xcc, 0xcc, 0xcc),
                      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4")});
            DrawLines(painter, 80, Qt::black,
                      {QStringLiteral("import sys"), QStringLiteral("def main(args):"),
                       QStringLiteral("    return len(args)"), QStringLiteral("main(sys.argv)")});
        }
        QVERIFY(!Ocr::FindPaneStarts(picture).isEmpty()); // it does look like two panes
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("gutter.tif"));
        QFile(path).open(QIODevice::WriteOnly);
        SaveBitmapAsTiff(picture, path);
        Ocr::CTesseractEngine engine(QStringLiteral("eng"));
        const QStringList lines = RecognizeFile(engine, path).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 4, qPrintable(lines.join(u'|')));
        for (qsizetype i = 0; i < lines.size(); ++i)
            QVERIFY2(lines.at(i).startsWith(QString::number(i + 1)), qPrintable(lines.join(u'|')));
    }
};

QTEST_MAIN(CPanesTest)
#include "tst_Panes.moc"
