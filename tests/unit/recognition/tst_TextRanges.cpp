/*
 * Checks that ranges marked in a text still cover the same words after the text was rewritten. The
 * first test gives MapRanges offset maps written by hand, with the edge cases of cut and dropped
 * ranges. The second takes the map from RewriteLineBreaks and reads the words back out of the new
 * text, so it also shows that map and text agree.
 */
#include "recognition/TextRanges.h"

#include "recognition/LineBreaks.h"

#include <QTest>

using Ranges = QList<Ocr::SRange>;
using Offsets = QList<qsizetype>;

Q_DECLARE_METATYPE(Ocr::SRange)

class TestTextRanges : public QObject
{
    Q_OBJECT
private slots:
    void rangesFollowTheRewrite_data();
    void rangesFollowTheRewrite();
    void wordsFollowTheLineBreakRewrite_data();
    void wordsFollowTheLineBreakRewrite();
};

void TestTextRanges::rangesFollowTheRewrite_data()
{
    // The index is the offset of a character in the old text, the value its offset in the new one,
    // or -1 where it was dropped.
    QTest::addColumn<Offsets>("newOffsets");
    QTest::addColumn<Ranges>("ranges");
    QTest::addColumn<Ranges>("expected");

    // "ab\r\ncd" -> "ab cd": CR dropped, LF turned into the blank.
    const Offsets joined{0, 1, -1, 2, 3, 4};
    QTest::newRow("unchanged text")
        << Offsets{0, 1, 2, 3} << Ranges{{0, 2}, {3, 4}} << Ranges{{0, 2}, {3, 4}};
    // "cd" stands at 4 and 5 and moves to 3 and 4; the end is one past the last character, so 5.
    QTest::newRow("word after a joined CR LF") << joined << Ranges{{4, 6}} << Ranges{{3, 5}};
    QTest::newRow("word at the start") << joined << Ranges{{0, 2}} << Ranges{{0, 2}};
    QTest::newRow("over the line end") << joined << Ranges{{1, 5}} << Ranges{{1, 4}};
    // The start moves on to the next character kept: 2 was dropped, 3 went to 2.
    QTest::newRow("starting on a dropped character") << joined << Ranges{{2, 5}} << Ranges{{2, 4}};
    // The end follows the last character kept: 1 stays at 1, so the range ends at 2.
    QTest::newRow("ending on a dropped character") << joined << Ranges{{0, 3}} << Ranges{{0, 2}};
    // A range with nothing left disappears, so the result can be shorter than the input.
    QTest::newRow("only dropped characters") << joined << Ranges{{2, 3}} << Ranges{};
    // "exam-\nple" -> "example": hyphen and line feed dropped.
    QTest::newRow("word joined over a hyphen")
        << Offsets{0, 1, 2, 3, -1, -1, 4, 5, 6} << Ranges{{0, 5}, {6, 9}} << Ranges{{0, 4}, {4, 7}};
    // "a\n\nb" -> "a b": one blank for the paragraph break.
    QTest::newRow("characters moved back")
        << Offsets{0, 1, -1, 2} << Ranges{{3, 4}} << Ranges{{2, 3}};
    // The map knows offsets 0 to 2: {1, 9} is cut to {1, 3} and {-3, 1} to {0, 1}, while {5, 7}
    // lies wholly outside and goes.
    QTest::newRow("beyond the map cut, reversed and empty dropped")
        << Offsets{0, 1, 2} << Ranges{{1, 9}, {5, 7}, {2, 1}, {1, 1}, {-3, 1}}
        << Ranges{{1, 3}, {0, 1}};
    QTest::newRow("no ranges") << joined << Ranges{} << Ranges{};
}

void TestTextRanges::rangesFollowTheRewrite()
{
    QFETCH(Offsets, newOffsets);
    QFETCH(Ranges, ranges);
    QFETCH(Ranges, expected);

    QCOMPARE(MapRanges(ranges, newOffsets), expected);
}

void TestTextRanges::wordsFollowTheLineBreakRewrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("words");
    // CR LF, LF and a lone CR, an empty line and blanks at a line's end, all in one text.
    const QString order = QStringLiteral("Order\r\nQX7742  \n\npaid\rin full");
    const QStringList orderWords{QStringLiteral("Order"), QStringLiteral("QX7742"),
                                 QStringLiteral("paid"), QStringLiteral("full")};
    QTest::newRow("keep") << order << int(ELineBreaks::Keep) << orderWords;
    QTest::newRow("paragraphs") << order << int(ELineBreaks::Paragraphs) << orderWords;
    QTest::newRow("single line") << order << int(ELineBreaks::Single) << orderWords;
    QTest::newRow("word joined over a hyphen loses it")
        << QStringLiteral("Die Aus-\nwahl ist leer") << int(ELineBreaks::Paragraphs)
        << QStringList{QStringLiteral("Aus-"), QStringLiteral("wahl"), QStringLiteral("leer")};
}

void TestTextRanges::wordsFollowTheLineBreakRewrite()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QStringList, words);
    Ranges ranges;
    for (const QString& word : words) {
        // Finds the first occurrence, so a word listed in a row must be in the text and must not
        // turn up earlier inside another one.
        const qsizetype at = text.indexOf(word);
        ranges.append({at, at + word.size()});
    }
    const SLineBreakRewrite rewrite = RewriteLineBreaks(text, ELineBreaks(mode));

    const Ranges mapped = MapRanges(ranges, rewrite.map);

    // Stops the test when a range got lost, before the loop reads one mapped range per word.
    QCOMPARE(mapped.size(), words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString shown =
            rewrite.text.mid(mapped.at(i).nStart, mapped.at(i).nEnd - mapped.at(i).nStart);
        // "Aus-" is shown as "Aus" once its line is joined with the next. The other words have no
        // hyphen and are compared as they are.
        QCOMPARE(shown, QString(words.at(i)).remove(u'-'));
    }
}

QTEST_MAIN(TestTextRanges)
#include "tst_TextRanges.moc"
