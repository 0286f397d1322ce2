#include "recognition/WordFormats.h"

#include <QJsonArray>
#include <QTest>

namespace {

/// A page of two blocks: "Name<tab>Size" / "a.txt 2 KB" in the first, "Done" in the second.
SPageWords TwoBlocks()
{
    SPageWords page;
    page.name = QStringLiteral("shot.png");
    page.page = 3;
    page.size = QSize(300, 200);
    page.readText = QStringLiteral("Name\tSize\na.txt 2 KB\n\nDone");
    page.text = page.readText;
    const auto word = [&page](const char* text, QRect box, int line, int block, float sure) {
        const qsizetype at = page.readText.indexOf(QString::fromLatin1(text));
        page.words.append({{at, at + qsizetype(qstrlen(text))}, box, line, block, sure});
    };
    // Lines and blocks as the engine numbers them: from 0, with gaps where bands met.
    word("Name", QRect(10, 10, 40, 12), 0, 0, 91.5f);
    word("Size", QRect(120, 10, 30, 12), 0, 0, 88.25f);
    word("a.txt", QRect(10, 30, 35, 12), 1, 0, 95.f);
    word("2", QRect(120, 30, 8, 12), 1, 0, 60.f);
    word("KB", QRect(131, 30, 18, 12), 1, 0, 97.f);
    word("Done", QRect(10, 80, 36, 12), 5, 1027, 99.f);
    page.codes.append(
        {QStringLiteral("QRCode"), QStringLiteral("https://example.org"), QRect(200, 100, 60, 60)});
    return page;
}

} // namespace

class TestWordFormats : public QObject
{
    Q_OBJECT
private slots:
    /// Block, line and word count from 1, each within the one before; boxes as left, top,
    /// width, height.
    void tsvNumbersBlocksLinesAndWords()
    {
        const QList<QByteArray> rows = TsvRows(TwoBlocks()).split('\n');
        QCOMPARE(rows.size(), 7); // six words and the empty piece after the last line end
        QCOMPARE(rows.at(0), QByteArray("3\t1\t1\t1\t10\t10\t40\t12\t91.5\tName"));
        QCOMPARE(rows.at(1), QByteArray("3\t1\t1\t2\t120\t10\t30\t12\t88.25\tSize"));
        QCOMPARE(rows.at(2), QByteArray("3\t1\t2\t1\t10\t30\t35\t12\t95\ta.txt"));
        QCOMPARE(rows.at(4), QByteArray("3\t1\t2\t3\t131\t30\t18\t12\t97\tKB"));
        QCOMPARE(rows.at(5), QByteArray("3\t2\t1\t1\t10\t80\t36\t12\t99\tDone"));
        QCOMPARE(TsvHeader().count('\t'), 9);
    }

    /// A tab or a line end inside a word's range would break the row apart.
    void tsvKeepsAWordOnItsRow()
    {
        SPageWords page;
        page.readText = QStringLiteral("one\ttwo");
        page.text = page.readText;
        page.words.append({{0, 7}, QRect(0, 0, 50, 10), 0, 0, 80.f});
        QCOMPARE(TsvRows(page), QByteArray("1\t1\t1\t1\t0\t0\t50\t10\t80\tone two\n"));
    }

    void jsonHasLinesWordsAndCodes()
    {
        const QJsonObject page = PageJson(TwoBlocks());
        QCOMPARE(page.value(QStringLiteral("name")).toString(), QStringLiteral("shot.png"));
        QCOMPARE(page.value(QStringLiteral("page")).toInt(), 3);
        QCOMPARE(page.value(QStringLiteral("width")).toInt(), 300);
        const QJsonArray lines = page.value(QStringLiteral("lines")).toArray();
        QCOMPARE(lines.size(), 3);
        const QJsonObject second = lines.at(1).toObject();
        QCOMPARE(second.value(QStringLiteral("text")).toString(), QStringLiteral("a.txt 2 KB"));
        QCOMPARE(second.value(QStringLiteral("block")).toInt(), 1);
        QCOMPARE(lines.at(2).toObject().value(QStringLiteral("block")).toInt(), 2);
        // The line's box holds its words' boxes.
        const QJsonObject box = second.value(QStringLiteral("box")).toObject();
        QCOMPARE(box.value(QStringLiteral("left")).toInt(), 10);
        QCOMPARE(box.value(QStringLiteral("width")).toInt(), 139);
        // Its confidence weighs each word by its letters: (95 * 5 + 60 + 97 * 2) / 8.
        QCOMPARE(second.value(QStringLiteral("confidence")).toDouble(), 91.13);
        QCOMPARE(second.value(QStringLiteral("words")).toArray().size(), 3);
        const QJsonArray codes = page.value(QStringLiteral("codes")).toArray();
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes.at(0).toObject().value(QStringLiteral("format")).toString(),
                 QStringLiteral("QRCode"));
        QCOMPARE(codes.at(0)
                     .toObject()
                     .value(QStringLiteral("box"))
                     .toObject()
                     .value(QStringLiteral("top")),
                 100);
    }

    void formatNames()
    {
        EOutputFormat format = EOutputFormat::Text;
        QVERIFY(OutputFormatFromName(QStringLiteral("json"), &format));
        QCOMPARE(format, EOutputFormat::Json);
        QVERIFY(OutputFormatFromName(QStringLiteral("tsv"), &format));
        QCOMPARE(format, EOutputFormat::Tsv);
        QVERIFY(!OutputFormatFromName(QStringLiteral("JSON"), &format));
        QVERIFY(!OutputFormatFromName(QString(), &format));
        QCOMPARE(format, EOutputFormat::Tsv);
    }
};

QTEST_APPLESS_MAIN(TestWordFormats)
#include "tst_WordFormats.moc"
