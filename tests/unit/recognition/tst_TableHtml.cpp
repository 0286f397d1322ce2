/*
 * Checks that text with tabs between its cells becomes an HTML table, and that text without cells
 * gives no HTML. Each row pairs a text with the part expected between the body tags, and the test
 * cuts that part out of the page before comparing. The markup around the body is not compared, so
 * it may change without breaking the rows.
 */
#include "recognition/TableHtml.h"

#include <QTest>

class TestTableHtml : public QObject
{
    Q_OBJECT
private slots:
    void rowsOfCellsBecomeATable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body"); // the HTML between <body> and </body>; empty: none

        // Line ends alone make no table: without a tab the result has to be empty.
        QTest::newRow("no cells") << QStringLiteral("Just a line\nand another") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("a table") << QStringLiteral("Name\tSize\na.txt\t2 KB")
                                 << QStringLiteral(
                                        "<table>\n<tr><td>Name</td><td>Size</td></tr>\n"
                                        "<tr><td>a.txt</td><td>2 KB</td></tr>\n</table>\n");
        // A row whose first cells are empty starts with tabs; they stay cells.
        QTest::newRow("empty first cell") << QStringLiteral("\t\tTotal")
                                          << QStringLiteral("<table>\n<tr><td></td><td></td>"
                                                            "<td>Total</td></tr>\n</table>\n");
        // The empty line after "Files" leaves no paragraph of its own.
        QTest::newRow("text around a table")
            << QStringLiteral("Files\n\nA\tB\nDone")
            << QStringLiteral("<p>Files</p>\n<table>\n<tr><td>A</td><td>B</td></tr>\n</table>\n"
                              "<p>Done</p>\n");
        // What was read is text, never markup.
        QTest::newRow("markup in a cell")
            << QStringLiteral("<b>x</b>\tR&D \"q\"")
            << QStringLiteral("<table>\n<tr><td>&lt;b&gt;x&lt;/b&gt;</td>"
                              "<td>R&amp;D &quot;q&quot;</td></tr>\n</table>\n");
    }
    void rowsOfCellsBecomeATable()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        const QString html = TableHtml(text);
        // An empty column means no HTML at all, not a page with an empty body.
        if (body.isEmpty()) {
            QVERIFY(html.isEmpty());
            return;
        }
        // The line feed belongs to the marker: "<body>\n" has 7 characters, the 7 skipped below.
        const qsizetype start = html.indexOf(QStringLiteral("<body>\n"));
        const qsizetype end = html.indexOf(QStringLiteral("</body>"));
        QVERIFY(start >= 0 && end > start);
        QCOMPARE(html.mid(start + 7, end - start - 7), body);
    }
};

// No application object is created, so the code tested here must do without one.
QTEST_APPLESS_MAIN(TestTableHtml)
#include "tst_TableHtml.moc"
