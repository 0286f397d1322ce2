// Tables read row by row: lines of side-by-side blocks paired into rows, wide aligned gaps
// made tabs; prose columns and justified paragraphs left alone. Then real readings of a
// table and a menu drawn by Qt.

#include "engine/ImagePreparation.h"
#include "engine/TableRows.h"
#include "engine/TesseractApi.h"
#include "support/TextFixture.h"
#include "support/WidgetGrab.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using Ocr::SReadLine;
using Ocr::SReadWord;

Q_DECLARE_METATYPE(QList<SReadLine>)

namespace {

// Synthetic lines: 10 px a letter, a blank of 10 px between words, lines 20 px high.
constexpr int kLetter = 10;
constexpr int kBlank = 10;
constexpr int kHeight = 20;
constexpr int kPitch = 30;

/// Text starting at x; its words one after another.
struct SCell
{
    int x = 0;
    QString strText;
};

/// One line at top: its cells' words with their boxes.
SReadLine LineAt(int block, int top, const QList<SCell>& cells)
{
    SReadLine line;
    line.nBlock = block;
    for (const SCell& cell : cells) {
        int left = cell.x;
        for (const QString& word : cell.strText.split(u' ', Qt::SkipEmptyParts)) {
            const QRect box(left, top, int(word.size()) * kLetter, kHeight);
            line.words.append({word, box, 90.0f, 0, {}});
            line.box |= box;
            left = box.right() + 1 + kBlank;
        }
    }
    return line;
}

/// A layout block: one line per row (rows counted in line pitches from the top), the last
/// line ending the paragraph, as Tesseract ends its blocks.
QList<SReadLine> Block(int block, const QList<std::pair<int, QList<SCell>>>& rows)
{
    QList<SReadLine> lines;
    for (const auto& [row, cells] : rows)
        lines.append(LineAt(block, row * kPitch, cells));
    lines.last().bEndsParagraph = true;
    return lines;
}

/// A block of one column: the texts at x, row after row from firstRow.
QList<SReadLine> Column(int block, int x, const QStringList& texts, int firstRow = 0)
{
    QList<std::pair<int, QList<SCell>>> rows;
    for (int i = 0; i < texts.size(); ++i)
        rows.append({firstRow + i, {{x, texts.at(i)}}});
    return Block(block, rows);
}

/// A justified line: the words spread over width with equal gaps.
SReadLine Justified(int block, int row, const QString& text, int width)
{
    const QStringList words = text.split(u' ');
    int letters = 0;
    for (const QString& word : words)
        letters += int(word.size()) * kLetter;
    const int gap = words.size() > 1 ? (width - letters) / int(words.size() - 1) : 0;
    SReadLine line;
    line.nBlock = block;
    int left = 0;
    for (const QString& word : words) {
        const QRect box(left, row * kPitch, int(word.size()) * kLetter, kHeight);
        line.words.append({word, box, 90.0f, 0, {}});
        line.box |= box;
        left = box.right() + 1 + gap;
    }
    return line;
}

QString Text(const QList<SReadLine>& lines)
{
    return Ocr::CTesseractApi::TidyText(Ocr::TextOfLines(lines));
}

/// The reading's rows, each split into its cells.
QList<QStringList> Cells(const QString& reading)
{
    QList<QStringList> rows;
    for (const QString& line : reading.split(u'\n', Qt::SkipEmptyParts))
        rows.append(line.split(u'\t'));
    return rows;
}

const QList<QStringList> kTable = {
    {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Modified")},
    {QStringLiteral("Budget 2026.xlsx"), QStringLiteral("48 KB"), QStringLiteral("2026-03-02")},
    {QStringLiteral("Holiday photos"), QStringLiteral("1.2 GB"), QStringLiteral("2025-08-17")},
    {QStringLiteral("notes.txt"), QStringLiteral("3 KB"), QStringLiteral("2026-01-30")},
    {QStringLiteral("Tax return.pdf"), QStringLiteral("612 KB"), QStringLiteral("2025-05-11")},
};

const QList<QStringList> kMenu = {
    {QStringLiteral("New Window"), QStringLiteral("Ctrl+N")},
    {QStringLiteral("Open File..."), QStringLiteral("Ctrl+O")},
    {QStringLiteral("Save As..."), QStringLiteral("Ctrl+Shift+S")},
    {QStringLiteral("Export as PDF")},
    {QStringLiteral("Close Tab"), QStringLiteral("Ctrl+W")},
};

std::unique_ptr<QWidget> TableWidget()
{
    auto table = std::make_unique<QTableWidget>(int(kTable.size()) - 1, 3);
    table->setHorizontalHeaderLabels(kTable.first());
    for (int r = 1; r < kTable.size(); ++r)
        for (int c = 0; c < 3; ++c)
            table->setItem(r - 1, c, new QTableWidgetItem(kTable.at(r).at(c)));
    table->verticalHeader()->hide();
    table->setShowGrid(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    table->setFixedSize(table->horizontalHeader()->length() + 2 * table->frameWidth(),
                        table->horizontalHeader()->height() + table->verticalHeader()->length() +
                            2 * table->frameWidth());
    return table;
}

std::unique_ptr<QWidget> MenuWidget()
{
    auto menu = std::make_unique<QMenu>();
    for (const QStringList& entry : kMenu) {
        QAction* action = menu->addAction(entry.first());
        if (entry.size() > 1)
            action->setShortcut(QKeySequence(entry.at(1)));
    }
    menu->adjustSize();
    return menu;
}

} // namespace

class CTableRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTablesByRows_data()
    {
        QTest::addColumn<QList<SReadLine>>("lines");
        QTest::addColumn<QString>("expected");

        // Layout analysis made one block per column and read them one after the other.
        QTest::newRow("3x4 table read column by column")
            << (Column(1, 0,
                       {QStringLiteral("Item"), QStringLiteral("Green apples"),
                        QStringLiteral("Pears"), QStringLiteral("Plums")}) +
                Column(2, 200,
                       {QStringLiteral("Qty"), QStringLiteral("3"), QStringLiteral("12"),
                        QStringLiteral("7")}) +
                Column(3, 320,
                       {QStringLiteral("Price"), QStringLiteral("1.20"), QStringLiteral("0.85"),
                        QStringLiteral("2.10")}))
            << QStringLiteral("Item\tQty\tPrice\nGreen apples\t3\t1.20\nPears\t12\t0.85\n"
                              "Plums\t7\t2.10");

        // Names in one block, the shortcuts in two, one entry without a shortcut.
        const QList<SReadLine> names = Column(
            1, 0,
            {QStringLiteral("Open File"), QStringLiteral("Save As"),
             QStringLiteral("Export as PDF"), QStringLiteral("Print"), QStringLiteral("Quit")});
        QTest::newRow("menu with a shortcut column")
            << (names + Column(2, 300, {QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+Shift+S")}) +
                Column(3, 300, {QStringLiteral("Ctrl+P"), QStringLiteral("Ctrl+Q")}, 3))
            << QStringLiteral("Open File\tCtrl+O\nSave As\tCtrl+Shift+S\nExport as PDF\n"
                              "Print\tCtrl+P\nQuit\tCtrl+Q");

        QTest::newRow("menu in one block")
            << Block(1, {{0, {{0, QStringLiteral("Open File")}, {300, QStringLiteral("Ctrl+O")}}},
                         {1, {{0, QStringLiteral("Save As")}, {300, QStringLiteral("Ctrl+S")}}},
                         {2, {{0, QStringLiteral("Export as PDF")}}},
                         {3, {{0, QStringLiteral("Quit")}, {300, QStringLiteral("Ctrl+Q")}}}})
            << QStringLiteral("Open File\tCtrl+O\nSave As\tCtrl+S\nExport as PDF\nQuit\tCtrl+Q");

        // Columns two blanks apart at most, the headings centred over them; a missing date
        // leaves a wide gap.
        QTest::newRow("one-block table, narrow columns")
            << Block(1, {{0,
                          {{30, QStringLiteral("Name")},
                           {170, QStringLiteral("Date")},
                           {268, QStringLiteral("Amount")}}},
                         {1,
                          {{0, QStringLiteral("Invoice 1042")},
                           {140, QStringLiteral("2026-12-15")},
                           {258, QStringLiteral("1,234.56")}}},
                         {2,
                          {{0, QStringLiteral("Refund 77")},
                           {140, QStringLiteral("n/a")},
                           {258, QStringLiteral("-45.90")}}},
                         {3,
                          {{0, QStringLiteral("Invoice 1050")},
                           {140, QStringLiteral("2027-01-09")},
                           {258, QStringLiteral("12,000.00")}}}})
            << QStringLiteral("Name\tDate\tAmount\nInvoice 1042\t2026-12-15\t1,234.56\n"
                              "Refund 77\tn/a\t-45.90\nInvoice 1050\t2027-01-09\t12,000.00");

        // A cell of the right column goes on in a second line: its row starts with a tab.
        QTest::newRow("wrapped cell")
            << (Block(1, {{0, {{0, QStringLiteral("Key")}}},
                          {1, {{0, QStringLiteral("F1")}}},
                          {3, {{0, QStringLiteral("F2")}}}}) +
                Column(2, 100,
                       {QStringLiteral("Action"), QStringLiteral("Opens the help"),
                        QStringLiteral("for this window"), QStringLiteral("Renames it")}))
            << QStringLiteral("Key\tAction\nF1\tOpens the help\n\tfor this window\nF2\tRenames it");

        // Prose above and below stays as it was; the table between them is made rows.
        const QList<SReadLine> above =
            Block(1, {{0, {{0, QStringLiteral("The list below shows what each of the keys")}}},
                      {1, {{0, QStringLiteral("does in the editor and in the file browser.")}}}});
        const QList<SReadLine> below =
            Block(4, {{6, {{0, QStringLiteral("Keys can be changed in the settings dialog")}}},
                      {7, {{0, QStringLiteral("under the tab that is called Shortcuts.")}}}});
        QTest::newRow("table between prose")
            << (above + Column(2, 0, {QStringLiteral("Ctrl+F"), QStringLiteral("Ctrl+G")}, 3) +
                Column(3, 150, {QStringLiteral("Find"), QStringLiteral("Find next")}, 3) + below)
            << QStringLiteral("The list below shows what each of the keys\n"
                              "does in the editor and in the file browser.\n\n"
                              "Ctrl+F\tFind\nCtrl+G\tFind next\n\n"
                              "Keys can be changed in the settings dialog\n"
                              "under the tab that is called Shortcuts.");

        // A terminal's short lines: the layout took what follows a "|" into the block
        // below, whose own "|" it lines up with, and read that block first.
        QTest::newRow("lines split between two blocks")
            << (Block(1, {{1, {{40, QStringLiteral("b")}}},
                          {2, {{50, QStringLiteral("y")}}},
                          {3, {{0, QStringLiteral("[ -z $X ] && exit 1")}}},
                          {4, {{0, QStringLiteral("I/O error on /dev/sda1")}}}}) +
                Block(2, {{0, {{0, QStringLiteral("$ ls -l | grep foo")}}},
                          {1, {{0, QStringLiteral("a |")}}},
                          {2, {{0, QStringLiteral("x ||")}}}}))
            << QStringLiteral("$ ls -l | grep foo\na | b\nx || y\n[ -z $X ] && exit 1\n"
                              "I/O error on /dev/sda1");

        // A tall editor page: the layout made a gutter block and a code block for every
        // few lines, and read all the gutters first; far more blocks than a dialog's table.
        {
            QList<SReadLine> gutters, code;
            QString expected;
            int block = 1;
            for (int group = 0; group < 18; ++group) {
                QStringList numbers, statements;
                for (int row = 0; row < 3; ++row) {
                    const int number = 3 * group + row + 1;
                    numbers.append(QString::number(number));
                    statements.append(QStringLiteral("call step%1 now").arg(number));
                    expected += QStringLiteral("%1\tcall step%1 now\n").arg(number);
                }
                gutters += Column(block++, 0, numbers, 4 * group);
                code += Column(block++, 60, statements, 4 * group);
            }
            expected.chop(1);
            QTest::newRow("tall editor page") << (gutters + code) << expected;
        }

        // A listing in a terminal whose last columns the layout took apart, between the
        // command above it and the prompt below: the command and the prompt stay lines of
        // the first column, the rows come back whole.
        QTest::newRow("listing between a command and a prompt")
            << (Column(1, 0,
                       {QStringLiteral("$ ls -l ~/Projekte"), QStringLiteral("insgesamt 24"),
                        QStringLiteral("drwxr-xr-x 2 jonas users 4096"),
                        QStringLiteral("-rw-r--r-- 1 jonas users 812"),
                        QStringLiteral("-rw-r--r-- 1 jonas users 2210"),
                        QStringLiteral("$ cat notizen.txt")}) +
                Column(2, 330, {QStringLiteral("3."), QStringLiteral("3."), QStringLiteral("2.")},
                       2) +
                Column(3, 370,
                       {QStringLiteral("Mar 09:14 bilder"), QStringLiteral("Mar 09:12 index.html"),
                        QStringLiteral("Mar 17:40 style.css")},
                       2))
            << QStringLiteral("$ ls -l ~/Projekte\ninsgesamt 24\n"
                              "drwxr-xr-x 2 jonas users 4096\t3.\tMar 09:14 bilder\n"
                              "-rw-r--r-- 1 jonas users 812\t3.\tMar 09:12 index.html\n"
                              "-rw-r--r-- 1 jonas users 2210\t2.\tMar 17:40 style.css\n"
                              "$ cat notizen.txt");

        // Prose beside the table, read after it: its lines stand at the rows' heights too.
        QTest::newRow("table beside prose")
            << (Column(1, 0, {QStringLiteral("Width"), QStringLiteral("Height")}) +
                Column(2, 100, {QStringLiteral("1920 px"), QStringLiteral("1080 px")}) +
                Block(3, {{0, {{300, QStringLiteral("Both sizes are taken from the screen")}}},
                          {1, {{300, QStringLiteral("the window was opened on, so a second")}}},
                          {2, {{300, QStringLiteral("monitor may report other values here.")}}}}))
            << QStringLiteral("Width\t1920 px\nHeight\t1080 px\n\n"
                              "Both sizes are taken from the screen\n"
                              "the window was opened on, so a second\n"
                              "monitor may report other values here.");
    }
    void readsTablesByRows()
    {
        QFETCH(QList<SReadLine>, lines);
        QFETCH(QString, expected);

        QVERIFY(Ocr::ArrangeTableRows(&lines));
        QCOMPARE(Text(lines), expected);
        // The words follow each other as the text has them.
        QStringList words;
        for (const SReadLine& line : lines) {
            for (const SReadWord& word : line.words)
                words.append(word.strText);
        }
        QCOMPARE(words, expected.split(QRegularExpression(QStringLiteral("\\s+"))));
    }

    void leavesOtherTextAlone_data()
    {
        QTest::addColumn<QList<SReadLine>>("lines");

        // An article's two columns: every line has a neighbour at its height.
        QTest::newRow("two columns of prose")
            << (Block(1, {{0, {{0, QStringLiteral("The sync service now retries a failed")}}},
                          {1, {{0, QStringLiteral("upload three times before it reports")}}},
                          {2, {{0, QStringLiteral("an error, and it waits a little longer")}}},
                          {3, {{0, QStringLiteral("between the attempts each time.")}}}}) +
                Block(2, {{0, {{420, QStringLiteral("Printing a page with pictures no")}}},
                          {1, {{420, QStringLiteral("longer leaves a blank sheet at the")}}},
                          {2, {{420, QStringLiteral("end on some laser printers, and the")}}},
                          {3, {{420, QStringLiteral("preview shows the margins again.")}}}}));

        // Navigation beside an article: the links are spaced wider than the text's lines.
        QList<SReadLine> navigation;
        const QStringList links = {QStringLiteral("Home"), QStringLiteral("Products"),
                                   QStringLiteral("About us"), QStringLiteral("Contact")};
        for (int i = 0; i < links.size(); ++i)
            navigation.append(LineAt(1, i * 45, {{0, links.at(i)}}));
        navigation.last().bEndsParagraph = true;
        QList<std::pair<int, QList<SCell>>> article;
        for (int row = 0; row < 7; ++row)
            article.append({row, {{200, QStringLiteral("a line of the article about our shop")}}});
        QTest::newRow("navigation beside an article") << (navigation + Block(2, article));

        // All blanks of a line widened alike; wide gaps of neighbouring lines overlap.
        QList<SReadLine> justified;
        const QStringList texts = {QStringLiteral("Screenshots of a dialog often hold"),
                                   QStringLiteral("text in several sizes, greyed entries"),
                                   QStringLiteral("and characters that are drawn with"),
                                   QStringLiteral("subpixel colours, which reading engines"),
                                   QStringLiteral("trained on scans handle less well"),
                                   QStringLiteral("than black text on white paper.")};
        for (int i = 0; i < texts.size(); ++i)
            justified.append(Justified(1, i, texts.at(i), 460));
        justified.last().bEndsParagraph = true;
        QTest::newRow("justified paragraph") << justified;

        // A single row of buttons: side by side, but not a table.
        QTest::newRow("one row of buttons") << (Column(1, 0, {QStringLiteral("Save")}) +
                                                Column(2, 100, {QStringLiteral("Cancel")}) +
                                                Column(3, 200, {QStringLiteral("Help")}));
    }
    void leavesOtherTextAlone()
    {
        QFETCH(QList<SReadLine>, lines);

        const QString before = Ocr::TextOfLines(lines);
        QVERIFY(!Ocr::ArrangeTableRows(&lines));
        QCOMPARE(Ocr::TextOfLines(lines), before);
        QVERIFY(!before.contains(u'\t'));
    }

    void readsRealWidgets_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("family");
        QTest::addColumn<qreal>("dpr");

        for (const QString& widget : {QStringLiteral("table"), QStringLiteral("menu")}) {
            QTest::addRow("%s, DejaVu Sans", qPrintable(widget))
                << widget << QStringLiteral("DejaVu Sans") << qreal(1);
            QTest::addRow("%s, Liberation Serif x2", qPrintable(widget))
                << widget << QStringLiteral("Liberation Serif") << qreal(2);
        }
    }
    /// A table with grid lines and a menu drawn by Qt read one line per row, the cells
    /// parted by tabs, whole and in bands on two instances alike.
    void readsRealWidgets()
    {
        QFETCH(QString, widget);
        QFETCH(QString, family);
        QFETCH(qreal, dpr);

        QFont font(family);
        font.setPixelSize(13);
        QApplication::setFont(font);
        const bool isTable = widget == QStringLiteral("table");
        const std::unique_ptr<QWidget> shown = isTable ? TableWidget() : MenuWidget();
        int dpi = 0;
        const QImage page =
            Ocr::CImagePreparation().Prepare(Test::Grab(shown.get(), dpr), 96 * dpr, &dpi);
        const QList<QStringList>& expected = isTable ? kTable : kMenu;

        const std::unique_ptr<Ocr::CTesseractApi> api =
            Ocr::CTesseractApi::Load(QStringLiteral("eng"), {});
        QVERIFY(api);
        // One instance, and bands on two and on four (a menu's short rows then make one
        // band each).
        for (const int instances : {1, 2, 4}) {
            const bool parallel = instances > 1;
            api->SetParallel(parallel);
            api->SetInstances(instances);
            if (parallel)
                api->LoadSpares();
            QString text;
            QList<Ocr::SWord> words;
            QCOMPARE(api->Recognize(page, dpi, &text, &words), Ocr::S_OK);
            QVERIFY2((api->LastBands() > 1) == parallel,
                     qPrintable(QString::number(api->LastBands())));
            // One line per row, the cells parted by tabs; what the cells hold is as well
            // read as Tesseract reads it ("Ctrl" may come out as "Ctri").
            const QList<QStringList> rows = Cells(text);
            QStringList want;
            QList<qsizetype> cellCounts, wantCounts;
            for (qsizetype r = 0; r < expected.size(); ++r) {
                want += expected.at(r);
                wantCounts.append(expected.at(r).size());
                cellCounts.append(r < rows.size() ? rows.at(r).size() : 0);
            }
            QVERIFY2(rows.size() == expected.size() && cellCounts == wantCounts,
                     qPrintable(text + QStringLiteral(" (%1 instances)").arg(instances)));
            QVERIFY2(Test::CharacterErrorRate(want.join(u' '), text) <= 0.05, qPrintable(text));
            // Every word is placed, in the rows' order, where the text has it.
            QCOMPARE(
                words.size(),
                text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
            for (const Ocr::SWord& word : words) {
                const QString piece =
                    text.mid(word.range.nStart, word.range.nEnd - word.range.nStart);
                QVERIFY2(!piece.isEmpty() && !piece.contains(u' ') && !piece.contains(u'\t'),
                         qPrintable(piece));
            }
        }
    }
};

QTEST_MAIN(CTableRowsTest)
#include "tst_TableRows.moc"
