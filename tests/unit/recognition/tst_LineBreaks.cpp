/*
 * Feeds RewriteLineBreaks short texts in its three modes and checks both parts of the result, the
 * new text and the map from old positions to new ones. The map has one entry for each input
 * character, holding its index in the output or a negative number if it did not stay. A small word
 * list stands in for a dictionary and settles some of the cases with a hyphen at a line end. The
 * remaining tests convert between a mode and its spelling in the settings.
 */
#include "recognition/LineBreaks.h"

#include <QSet>
#include <QTest>

namespace {

/// The dictionary of the tests: a few words as a reading language would know them.
bool Known(const QString& word)
{
    // Built at the first call and then kept. The lookup is exact, case and hyphen included.
    // "Auswahl" and "E-Mail" are absent, which the rows on unknown words depend on.
    static const QSet<QString> words = {QStringLiteral("re-enter"), QStringLiteral("Wortteil"),
                                        QStringLiteral("Bundesland"),
                                        QStringLiteral("self-evident")};
    return words.contains(word);
}

} // namespace

class TestLineBreaks : public QObject
{
    Q_OBJECT
private slots:
    void rewrite_data();
    void rewrite();
    void marksFollowTheirCharacters();
    void settingValues_data();
    void settingValues();
};

// The mode travels as an int and is cast back in the test, so the enum needs no meta-type of its
// own.
void TestLineBreaks::rewrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    const int keep = int(ELineBreaks::Keep), para = int(ELineBreaks::Paragraphs),
              single = int(ELineBreaks::Single);
    // Names and texts are plain literals read as UTF-8, which the rows with dashes, bullets and
    // CJK characters need.
    const auto row = [](const char* name, const char* text, int mode, const char* expected) {
        QTest::newRow(name) << QString::fromUtf8(text) << mode << QString::fromUtf8(expected);
    };

    row("keep: as it was, CR LF too", "a\r\nb  \n\nc", keep, "a\r\nb  \n\nc");
    row("lines of a paragraph", "The quick brown\nfox jumps over\nthe lazy dog.", para,
        "The quick brown fox jumps over the lazy dog.");
    row("paragraphs stay apart", "One\ntwo\n\nThree\nfour", para, "One two\n\nThree four");
    // A line of blanks counts as empty, and the whole run shrinks to a single gap of two line
    // feeds.
    row("several empty lines are one gap", "One\n\n\n  \nTwo", para, "One\n\nTwo");
    row("blanks at line ends and indents go", "Hello  \n   world", para, "Hello world");
    row("Windows line ends", "One\r\ntwo\r\n\r\nThree", para, "One two\n\nThree");
    row("lone carriage returns", "One\rtwo", para, "One two");
    // "Wortteil" is in the word list, so the hyphen goes and no blank takes its place.
    row("hyphenated word joined", "Der Wort-\nteil fehlt", para, "Der Wortteil fehlt");
    // Neither "Auswahl" nor "Aus-wahl" is known; the lower-case "w" after the break decides for
    // joining.
    row("unknown word going on in lower case joined", "Die Aus-\nwahl ist leer", para,
        "Die Auswahl ist leer");
    // Neither form is known and the next line starts with a capital, so the hyphen stays. The
    // lines still join without a blank.
    row("capital after the hyphen keeps it", "Send an E-\nMail now", para, "Send an E-Mail now");
    // Here the known form "re-enter" overrules the lower-case letter that would otherwise drop the
    // hyphen.
    row("known hyphenated form keeps it", "Please re-\nenter it", para, "Please re-enter it");
    row("known joined form wins over a capital", "Bundes-\nland", para, "Bundesland");
    // A dash with a blank before it, a long dash, and a hyphen after a digit do not split a word.
    // Their lines are joined with a blank like any others.
    row("dash after a blank is no hyphen", "Wait -\nthen go", para, "Wait - then go");
    row("long dash", "Yes \u2014\nno", para, "Yes \u2014 no");
    row("hyphen after a digit", "pages 10-\n12", para, "pages 10- 12");
    // A tab marks a table row. The line after the table starts anew too, and prose lines are
    // joined again from there.
    row("table rows stay rows", "Name\tSize\nreport.pdf\t2 MB\nAfter the table\ncomes prose", para,
        "Name\tSize\nreport.pdf\t2 MB\nAfter the table comes prose");
    row("list items keep their lines", "Choose:\n- Open\n- Close", para,
        "Choose:\n- Open\n- Close");
    // A number needs a dot or a bracket after it to start an item, which is why "2 is out" further
    // down is joined to the line before.
    row("numbered items", "Steps\n1. Open the file\n2) Save it", para,
        "Steps\n1. Open the file\n2) Save it");
    row("bullets", "Items\n\u2022 one\n\u2022 two", para, "Items\n\u2022 one\n\u2022 two");
    row("a line ending in a colon", "Name:\nJohn Smith", para, "Name:\nJohn Smith");
    row("a word starting with a digit is no item", "Version\n2 is out", para, "Version 2 is out");
    // These scripts write no blanks between words, so one put in at the line break would be wrong.
    row("CJK lines join without a blank", "\u65E5\u672C\u8A9E\u306E\n\u30C6\u30AD\u30B9\u30C8",
        para, "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8");
    row("empty text", "", para, "");
    row("only empty lines", "\n \n\r\n", para, "");
    // Paragraph gaps, double blanks and tabs all become one blank, and the rules for tables and
    // lists no longer hold a line apart.
    row("single: everything on one line", "One\ntwo\n\nThree  four\tfive", single,
        "One two Three four five");
    row("single: list items too", "Choose:\n- Open\n- Close", single, "Choose: - Open - Close");
    row("single: hyphenation as in paragraphs", "Der Wort-\nteil", single, "Der Wortteil");
    row("single: leading blanks go", "   indented\n\n   again", single, "indented again");
}

void TestLineBreaks::rewrite()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    const SLineBreakRewrite result = RewriteLineBreaks(text, ELineBreaks(mode), Known);
    QCOMPARE(result.text, expected);
    // Dropped characters have entries too, so a caller can look up an input position without a
    // search.
    QCOMPARE(result.map.size(), text.size());
    // Every character that stayed is found where the map says.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // This also forces a replaced line break to be negative: in "One\ntwo" the output has a
        // blank at 3, which does not equal the line feed at 3 of the input.
        if (result.map[i] >= 0)
            QCOMPARE(result.text.at(result.map[i]), text.at(i));
    }
}

// Follows single characters through a text that loses some on the way. The hyphen and line feed at
// 8 and 9 vanish, so "teil" moves from 10 to 8; CR LF becomes one blank, so "fehlt" moves from 16
// to 13.
void TestLineBreaks::marksFollowTheirCharacters()
{
    const QString text = QStringLiteral("Der Wort-\nteil\r\nfehlt");
    const SLineBreakRewrite result = RewriteLineBreaks(text, ELineBreaks::Paragraphs, Known);
    QCOMPARE(result.text, QStringLiteral("Der Wortteil fehlt"));
    QCOMPARE(result.map[text.indexOf(u'-')], qsizetype(-1));
    QCOMPARE(result.map[text.indexOf(QStringLiteral("teil"))], qsizetype(8));
    QCOMPARE(result.map[text.indexOf(u'f')], qsizetype(13));
    QCOMPARE(result.map[text.indexOf(u'\r')], qsizetype(-1));
}

// Reading is lenient about case and surrounding blanks. A missing or unknown value means Keep,
// which leaves the text as it was recognised.
void TestLineBreaks::settingValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("mode");
    QTest::newRow("keep") << "keep" << int(ELineBreaks::Keep);
    QTest::newRow("paragraphs") << "paragraphs" << int(ELineBreaks::Paragraphs);
    QTest::newRow("single, any case and blanks") << " Single " << int(ELineBreaks::Single);
    QTest::newRow("absent") << "" << int(ELineBreaks::Keep);
    QTest::newRow("garbage") << "1" << int(ELineBreaks::Keep);
}

void TestLineBreaks::settingValues()
{
    QFETCH(QString, value);
    QFETCH(int, mode);
    QCOMPARE(int(LineBreaksFromSetting(value)), mode);
    // The way back starts from the mode, not from the value read, so it checks that what is
    // written for each mode is understood again.
    QCOMPARE(LineBreaksFromSetting(SettingOfLineBreaks(ELineBreaks(mode))), ELineBreaks(mode));
}

// Only strings are handled here, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLineBreaks)
#include "tst_LineBreaks.moc"
