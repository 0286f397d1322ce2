// What a reading lost, put back from Tesseract's reading of the picture as it stands; what
// it read itself stays.

#include "engine/LostWords.h"
#include "engine/TableRows.h"

#include <QTest>

using Ocr::SReadLine;
using Ocr::SReadWord;

// Checks Ocr::PutBackLostWords, which changes a list of read lines in place from a second list and
// returns whether it changed anything. Each row of putsBack_data gives both lists, the text wanted
// and a least height; putsBack runs the call and compares the result through Ocr::TextOfLines. The
// lists are built by hand with Line, so no picture is read. The declaration below lets QtTest
// carry such lists as column values.
Q_DECLARE_METATYPE(QList<SReadLine>)

namespace {

/// A line of words at top, each (text, left, confidence), all height high; cells: a tab
/// before every word but the first.
SReadLine Line(int top, int height, const QList<std::tuple<QString, int, float>>& words,
               bool cells = false)
{
    SReadLine line;
    for (const auto& [text, left, confidence] : words) {
        // A letter counts as half the height wide: "Create" at height 16 is 6 * 16 / 2 = 48
        // pixels, from 10 to 58, clear of "a" at 70. Lefts in the rows must leave that room.
        const QRect box(left, top, int(text.size()) * height / 2, height);
        line.words.append({text, box, confidence, cells && !line.words.isEmpty() ? 1 : 0, {}});
        line.box |= box;
    }
    return line;
}

} // namespace

class CLostWordsTest : public QObject
{
    Q_OBJECT

private slots:
    void putsBack_data()
    {
        QTest::addColumn<QList<SReadLine>>("lines");
        QTest::addColumn<QList<SReadLine>>("other");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("minHeight");
        const SReadLine body = Line(200, 16,
                                    {{QStringLiteral("Create"), 10, 95},
                                     {QStringLiteral("a"), 70, 95},
                                     {QStringLiteral("folder"), 90, 94}});
        const SReadLine heading = Line(20, 80, {{QStringLiteral("Welcome"), 10, 93}});
        QTest::newRow("a heading the layout missed")
            << QList<SReadLine>{body} << QList<SReadLine>{heading, body}
            << QStringLiteral("Welcome\n\nCreate a folder") << 24;
        // The good heading spans 10 to 290, over "We.co" but short of the "e" at 300, and still
        // both unsure pieces must go. The line itself is kept, hence one line break here and two
        // where a new line is put in.
        QTest::newRow("a heading spoilt by the preparation")
            << QList<SReadLine>{Line(20, 80,
                                     {{QStringLiteral("We.co"), 10, 30},
                                      {QStringLiteral("e"), 300, 20}}),
                                body}
            << QList<SReadLine>{heading, body} << QStringLiteral("Welcome\nCreate a folder") << 24;
        QTest::newRow("a sure heading stays its own")
            << QList<SReadLine>{Line(20, 80, {{QStringLiteral("Welcome!"), 10, 91}}), body}
            << QList<SReadLine>{heading, body} << QStringLiteral("Welcome!\nCreate a folder") << 24;
        // At 97 the word is sure enough; its height of 16 against the least of 24 is what bars it.
        QTest::newRow("small text is not taken")
            << QList<SReadLine>{body}
            << QList<SReadLine>{Line(100, 16, {{QStringLiteral("Lost"), 10, 97}}), body}
            << QStringLiteral("Create a folder") << 24;
        // Height 80 passes, so the confidence of 60 alone must decide.
        QTest::newRow("an unsure word is not taken")
            << QList<SReadLine>{body}
            << QList<SReadLine>{Line(20, 80, {{QStringLiteral("Wel"), 10, 60}}), body}
            << QStringLiteral("Create a folder") << 24;
        QTest::newRow("marks are not taken")
            << QList<SReadLine>{body}
            << QList<SReadLine>{Line(20, 80, {{QStringLiteral("|"), 10, 99}}), body}
            << QStringLiteral("Create a folder") << 24;
        // A large cell the first reading left empty goes into its row, at its place.
        QTest::newRow("a cell of a row")
            << QList<SReadLine>{Line(
                   20, 30, {{QStringLiteral("Total"), 10, 95}, {QStringLiteral("14"), 400, 95}},
                   true)}
            << QList<SReadLine>{Line(20, 30,
                                     {{QStringLiteral("Total"), 10, 95},
                                      {QStringLiteral("54033"), 200, 95},
                                      {QStringLiteral("14"), 400, 96}})}
            << QStringLiteral("Total\t54033\t14") << 24;
        // Read from the same prepared picture (as one block), small words are taken too.
        QTest::newRow("small text from a reading of the same picture")
            << QList<SReadLine>{body}
            << QList<SReadLine>{Line(100, 16, {{QStringLiteral("Lost"), 10, 97}}), body}
            << QStringLiteral("Lost\n\nCreate a folder") << 0;
    }

    void putsBack()
    {
        QFETCH(QList<SReadLine>, lines);
        QFETCH(QList<SReadLine>, other);
        QFETCH(QString, expected);
        QFETCH(int, minHeight);
        // Taken before the call, which overwrites lines.
        const QString before = Ocr::TextOfLines(lines).trimmed();
        // The return value must agree with the text: the row with "Welcome!" expects what it began
        // with, so false is wanted there.
        QCOMPARE(Ocr::PutBackLostWords(lines, other, minHeight), before != expected);
        QCOMPARE(Ocr::TextOfLines(lines).trimmed(), expected);
    }
};

QTEST_MAIN(CLostWordsTest)
#include "tst_LostWords.moc"
