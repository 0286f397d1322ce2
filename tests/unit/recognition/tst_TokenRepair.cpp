/*
 * Checks the repair of misread characters in recognised text, and above all where it has to hold
 * back. Most tests are tables: a method ending in _data fills the rows, and Qt runs the method of
 * the same name once for each. Rows of wrong readings stand against rows of correct text that
 * looks much like them, so a rule made wider for the first shows its damage in the second. Further
 * tests switch rules off, add a dictionary, and follow the map from old to new offsets. The last
 * one runs the repair over the texts of the benchmarks.
 */
#include "recognition/TokenRepair.h"

#include "ocr_accuracy/BenchCase.h"
#include "ui_accuracy/UiScenes.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {

/// The dictionary of the tests: a few words as a reading language would know them.
bool Known(const QString& word)
{
    // The lookup minds upper and lower case: "Install" is known, "install" is not.
    static const QSet<QString> words = {QStringLiteral("all"), QStringLiteral("list"),
                                        QStringLiteral("Install"), QStringLiteral("hello"),
                                        QStringLiteral("Open")};
    return words.contains(word);
}

// Names the row after its input, so a failure in the log shows the text that caused it.
void AddRow(const char* text, const char* expected)
{
    // Line ends written out, so that the name stays on one line of the test log.
    const QByteArray name = QByteArray(text).replace("\r", "\\r").replace("\n", "\\n");
    QTest::newRow(name.constData()) << QString::fromUtf8(text) << QString::fromUtf8(expected);
}

} // namespace

class TestTokenRepair : public QObject
{
    Q_OBJECT
private slots:
    void repairs_data();
    void repairs();
    void correctTextStays_data();
    void correctTextStays();
    void rulesLeftOut_data();
    void rulesLeftOut();
    void dictionaryDecidesWordEdges_data();
    void dictionaryDecidesWordEdges();
    void marksFollowTheirCharacters();
    void referenceTextsStay();
};

// The expected text is put through the repair as well, so it must be one that no rule wants to
// change again.
void TestTokenRepair::repairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Blanks read into addresses and paths.
    AddRow("https: //example.org", "https://example.org");
    AddRow("https:/ /example.org/a", "https://example.org/a");
    AddRow("see http ://example.org", "see http://example.org");
    AddRow("https:// example.org/a", "https://example.org/a");
    AddRow("http:// localhost:8080/", "http://localhost:8080/");
    AddRow("https: // example.org", "https://example.org");
    AddRow("file: ///home/anna/notes.txt", "file:///home/anna/notes.txt");
    // Only the blank inside the address goes; those around it part words and stay.
    AddRow("Visit www. example.org today", "Visit www.example.org today");
    AddRow("www .example.org", "www.example.org");
    AddRow("Write to j.doe @example.com.", "Write to j.doe@example.com.");
    AddRow("j.doe@ example.com", "j.doe@example.com");
    AddRow("(j.doe @ example.com)", "(j.doe@example.com)");
    AddRow("https://mail. example.org/inbox", "https://mail.example.org/inbox");
    AddRow("anna@example .org", "anna@example.org");
    AddRow("example .org/path", "example.org/path");
    AddRow("example. org/path", "example.org/path");
    // The blank after "/usr/" goes because a further piece of path follows, while "/tmp/ and stay"
    // below keeps its blank.
    AddRow("cd /usr/ local/bin", "cd /usr/local/bin");
    AddRow("https://quillion.example.com/ docs/start", "https://quillion.example.com/docs/start");
    AddRow("https: //www. example.org/ a/b", "https://www.example.org/a/b");

    // A comma for the dot of a host.
    AddRow("anna.berg@example,org", "anna.berg@example.org");
    // The comma in the host becomes a dot, the one in the path stays: it may well belong there.
    AddRow("https://example,com/a,b", "https://example.com/a,b");
    AddRow("www,example,org", "www.example.org");
    // A mark read for the "@" of a mail address.
    AddRow("Write to supportGexample.net or call", "Write to support@example.net or call");
    AddRow("j.doe\u00A9example.org, anna\u00AEmail.example.de.",
           "j.doe@example.org, anna@mail.example.de.");

    // Letters for digits in hex values, hashes, versions, numbers, dates and times.
    AddRow("0x1F4O", "0x1F40");
    // "I" stands for 1 and "O" for 0, while the real hex letters around them are left alone.
    AddRow("at 0x7ffeIO2c", "at 0x7ffe102c");
    AddRow("Ox1F40", "0x1F40");
    AddRow("commit 3f9a2bO1c", "commit 3f9a2b01c");
    // No "0x" in front here: the mix of digits and hex letters has to do as the sign of a hex
    // value.
    AddRow("ID 3F9A2Bo1C", "ID 3F9A2B01C");
    AddRow("v2.l.3", "v2.1.3");
    AddRow("1O.5", "10.5");
    AddRow("in 2O24.", "in 2024.");
    AddRow("2O26-12-15", "2026-12-15");
    AddRow("3l.12.2024", "31.12.2024");
    AddRow("1O:3O", "10:30");
    AddRow("1,2O0.00", "1,200.00");
    AddRow("149,9O Euro", "149,90 Euro");
    // A single digit is enough to read the letters beside it as digits; "IO" by itself stays, as a
    // row further down checks.
    AddRow("IO0", "100");
    AddRow("1OO", "100");
    AddRow("+49 3O 1234567", "+49 30 1234567");
    // The letters of the unit stay, though they touch the number.
    AddRow("1O.5MB", "10.5MB");
    AddRow("3O%", "30%");
    // "S" is read as 5 and "B" as 8 between digits. At the end of a short name, as in "3S" or
    // "10B", they stay.
    AddRow("12S4", "1254");
    AddRow("4B0.00", "480.00");
    AddRow("(2O24)", "(2024)");
    // Host and port are both numbers here: "l" becomes 1 in the one, "O" becomes 0 in the other.
    AddRow("http://192.168.l.1:8O8O/", "http://192.168.1.1:8080/");
    AddRow("/var/log/2O24/", "/var/log/2024/");

    // Digits for letters in words.
    AddRow("fi1e", "file");
    AddRow("Fi1e", "File");
    AddRow("c0de", "code");
    AddRow("d0n't", "don't");
    AddRow("Press Ctr1+Z", "Press Ctrl+Z");
    AddRow("CTR1", "CTRL");
    AddRow("Open File   Ctri+O", "Open File   Ctrl+O");
    // The key goes to upper case beside modifiers written with a capital. In "ctrll+shift+s"
    // below, it stays small like its modifiers.
    AddRow("Save As Ctrl+Shift+s", "Save As Ctrl+Shift+S");
    AddRow("Quit Ctri+q", "Quit Ctrl+Q");
    AddRow("CTRI+ALT+T", "CTRL+ALT+T");
    AddRow("https://examp1e.org", "https://example.org");

    // A closing brace on a line of its own read as ")", where the text has a "{" too many
    // and a ")" too many.
    AddRow("if (s.closed) {\n    return nil\n)\nreturn s.Close()",
           "if (s.closed) {\n    return nil\n}\nreturn s.Close()");
    // Two "{" are open and two lone ")" are too many, so both turn; the pairs of "f()", "x()" and
    // "y()" even out.
    AddRow("func f() {\n  if ok {\n    x()\n  )\n  y();\n)",
           "func f() {\n  if ok {\n    x()\n  }\n  y();\n}");
    // A semicolon after it doesn't keep the ")" from counting as alone on its line.
    AddRow("items = [1, 2];\nif (a) {\n  b();\n);", "items = [1, 2];\nif (a) {\n  b();\n};");
    // Nor does the line number of an editor in front of it.
    AddRow("60\tif s.closed {\n61\t  return nil\n62\t)",
           "60\tif s.closed {\n61\t  return nil\n62\t}");
    // An opening one read as "if", where the text has a "}" too many.
    AddRow("1 if\n2   \"name\": \"tool\",\n3   \"scripts\": { \"test\": \"pytest\" }\n4 }",
           "1 {\n2   \"name\": \"tool\",\n3   \"scripts\": { \"test\": \"pytest\" }\n4 }");

    // The "l" is there already, so the "1" is dropped. In "Ctr1+Z" it takes the place of the "l"
    // and is replaced.
    AddRow("Restore (Ctrl1+Z) now", "Restore (Ctrl+Z) now");
    // The partition number of a disk under /dev.
    AddRow("I/0 error on /dev/sdal", "I/O error on /dev/sda1");
    AddRow("(l/O)", "(I/O)");
    // The comma after the first name is no part of it, and the "l" in "vdbl0" is the first digit
    // of partition 10.
    AddRow("mount /dev/nvme0n1pI /mnt, /dev/vdbl0", "mount /dev/nvme0n1p1 /mnt, /dev/vdb10");
    // An "l" of a file name's extension read as "I", "i" or "1".
    AddRow("Quarterly budget (final).xIsx", "Quarterly budget (final).xlsx");
    AddRow("budget.xisx, index.htmi and /etc/app/config.ym1",
           "budget.xlsx, index.html and /etc/app/config.yml");
    AddRow("ctrll+shift+s", "ctrl+shift+s");
    AddRow("Ctrl|+Alt+T", "Ctrl+Alt+T");
    AddRow("Print Ctril+P", "Print Ctrl+P");
    AddRow("CTR1L+P", "CTRL+P");

    // Curly quotes among the straight ones of code.
    AddRow("grep -c \u201Cerror\u201D \"$file\" || echo \"none\"",
           "grep -c \"error\" \"$file\" || echo \"none\"");
    // One curly quote against seven straight ones.
    AddRow("\"name\": \u201Creport-tool\",\n\"version\": \"2.4.1\"",
           "\"name\": \"report-tool\",\n\"version\": \"2.4.1\"");
    // Single quotes: three straight ones outnumber two curly ones, and the curly one without a
    // partner turns as well.
    AddRow("WHERE d >= '2024-01-01' AND s = \u2018active' -- \u2018not",
           "WHERE d >= '2024-01-01' AND s = 'active' -- 'not");
    // A pair no typographer would set: the font's quotes are straight.
    AddRow("say \u201CParagraphs\u201D, then \u201CMultilines\" and \"more\u201D",
           "say \"Paragraphs\", then \"Multilines\" and \"more\"");
    // No straight quote is in this text. The closing mark in front of "one" is enough to make all
    // four straight.
    AddRow("a \u201Done\u201D b \u201Ctwo\u201D", "a \"one\" b \"two\"");

    // Latin and Cyrillic lookalikes in one word, as a rus+eng reading gives them.
    AddRow("по \u041D\u0422\u0422\u0420$.", "по HTTPS.");
    // Two mistakes in one word: a Cyrillic first letter, and an "i" for the "l".
    AddRow("нажмите \u0421tri+Z", "нажмите Ctrl+Z");
    AddRow("(\u0421trl+Shift+s)", "(Ctrl+Shift+S)");
    // The other way round: a Latin "p" among Cyrillic letters becomes the Cyrillic one that looks
    // the same.
    AddRow("п\u0070ивет, ми\u0070", "привет, мир");
    AddRow("HTTP$ and \u0412IOS", "HTTPS and BIOS");
    // The 5 was an "S" here. "HTML5" and the same four letters before "5x" keep theirs, as rows
    // below check.
    AddRow("по \u041D\u0422\u0422\u0420"
           "5.",
           "по HTTPS.");

    // Together, and lines kept as they were.
    AddRow("https: //examp1e,org/v2.l.3", "https://example.org/v2.1.3");
    AddRow("Open https: //example.org\r\nin 2O24\n", "Open https://example.org\r\nin 2024\n");
    // A line end is not a blank: an address broken over two lines is not joined.
    AddRow("www.\nexample.org", "www.\nexample.org");
}

void TestTokenRepair::repairs()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RepairTokens(text).text, expected);
    // A second pass finds nothing left to do.
    QCOMPARE(RepairTokens(expected).text, expected);
}

// Near misses of the repairs above. Whoever adds a repair should add here the correct text that
// comes closest to it.
void TestTokenRepair::correctTextStays_data()
{
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, const char* text) {
        QTest::newRow(name) << QString::fromUtf8(text);
    };
    row("end of a sentence", "It ends. The next one starts.");
    row("address ends a sentence", "Visit https://example.org. The page is new.");
    // "se" is a top-level domain too, so the word after the blank could pass for more of the host.
    row("address ends a sentence, lowercase word after it", "Ver www.example.es. se abre sola");
    row("scheme name in prose", "Use https: it is safer.");
    row("bare scheme in prose", "The prefix https:// is added");
    // The second path starts with a slash of its own, so the blank before it parts two paths.
    row("two paths", "cp /etc/hosts /tmp/ && mv /tmp/ /var/tmp/");
    // Has the shape of "/ docs/start", which is joined above, but "and/or" is ordinary prose.
    row("and/or after a path", "See https://example.org/docs/ and/or the FAQ");
    row("a path, then a word", "Files go to /tmp/ and stay there");
    row("handles and a lone at sign", "Thanks @anna, meet me @ 5");
    row("dot files and packages", "Open the .config folder and install the .deb package");
    row("abbreviations", "e.g. the i.e. rule, etc. in use");
    row("comma after an address", "Mail anna@example.org, then call");
    // A dot for this comma would make one host out of two.
    row("commas between names", "example.com,example.org");
    row("comma in the path of an address", "https://example.com/a,b?x=1,2");
    row("blanks of columns", "Name    Date  Amount");
    row("names mixing letters and digits",
        "MP3 B2B IPv4 H2O COVID-19 S3 O2 I2C SO2 CO2 B12 B1 A4 3D 4K 5G 1B 3S 10B");
    row("identifiers", "utf8 x86_64 sha256 sha1 h1 b2b 2fa 3rd 1st l10n i18n v1beta k8s md5");
    row("more identifiers", "ext4 python3 log4j a11y gen1 web0 Win10 1080p mp4");
    row("letters only", "Ol Olga IO I/O lOl OK SOS BIOS Oxford OxO Ill");
    row("Roman numerals and road names", "Henry VIII, I-95, Part II, O-1, B-52");
    row("names with a number", "ISO-8859-1 BIOS-2024 SOS-112 -O2 GPT-4o Q1");
    row("numbers", "1,234.56 -45.90 2026-12-31 14:05 +49 30 1234567 v2.0.1 12,000.00 149,90");
    row("units", "1.5l 10ms 4x 60fps 2 GB 12px");
    // "#1O" stays although "1OO" is repaired.
    row("hex values", "0xDEADBEEF 0xc0de deadbeef #c0ffee #1O");
    // With zeros for its "O"s, "FOOD2024" would be F00D2024, a valid hex value, so the shape alone
    // must not decide.
    row("words of hex letters and digits", "cool2000 code1010 FOOD2024 cafe2024");
    row("addresses", "anna.berg@example.org https://example.com/a/b?id=7 mail.example.org");
    // The digit stands between letters as in "fi1e", but a user name may be spelled like that.
    row("user names with digits", "john1doe@example.com user0x@example.org");
    // A "G" before something like a host is read as "@" in "supportGexample.net", but not in these
    // names.
    row("capital G in names of hosts",
        "iGoogle.com GitHub.com myGov.au bigGame.exe logGrowth.rate");
    row("marks beside a name", "Acme\u00AE Widget\u00A9 2024 ExampleCorp\u00AE.");
    row("key names", "Ctrl+Shift+S Alt+F4 F1 F10");
    // "1/0" stays, while "I/0" becomes "I/O" in the repairs.
    row("fractions and sizes", "1/0 1/2 I/II 10/0 0/1 C/O");
    row("devices as written", "/dev/sda /dev/null /dev/sdb2 /dev/tty1 /dev/loop0 /dev/dsp");
    // "ps1" ends in a real 1, while the "ym1" of the repairs stands for "yml".
    row("extensions as written",
        "setup.ps1 notes.txt photo.JPG app.i18n v1.i e.g. main.c lib.so.1 Makefile.in");
    row("key combinations as written", "ctrl+s Ctrl+0 Ctrl+/ Alt+F4 a+b C+i 1+x");
    row("other scripts", "Сборка: 3 ошибки, Wi-Fi и HTTPS");
    // These letters exist in both scripts, and nothing else in the words tells which is meant,
    // unlike the "$" after the four letters of HTTP.
    row("one script each, lookalikes only", "СССР TCP ТОР COM сом");
    row("Latin and Cyrillic apart in a token", "PDF-файл USB-порт e-mail-адрес");
    row("curly quotes of prose", "She said \u201Cyes\u201D and \u201Cno\u201D, then \"maybe\".");
    // In German the mark that opens an English quotation closes one, so here it rightly stands
    // after the word.
    row("German quotes", "Er schrieb \u201EDanke\u201C und \u201Egern\u201C.");
    // Curly quotes are made straight only where the straight ones are more.
    row("as many straight quotes as curly ones", "She said \u201Cyes\u201D, he said \"no\".");
    row("apostrophes of prose", "It\u2019s the user\u2019s file, isn't it?");
    row("dollars", "$PATH A$ US$ 100$ $HOME/bin");
    row("a 5 after capitals", "HTML5 MP5 МВД5 ТО5 \u041D\u0422\u0422\u04205x");
    row("ellipsis", "Wait... 3.5 times");
    // A lone ")" that closes a parenthesis, and one in a text without braces to close.
    row("parenthesis on a line of its own", "call(a,\n     b\n)\nif x {\n}");
    row("no brace open", "(see the list\n)\nitems");
    // The ")" is alone on its line, but it closes "g(" and no brace is missing.
    row("braces closed", "f() {\n  g(\n)\n}");
    // The "if" is alone on its line, but no "}" is too many.
    row("a lone if with its braces closed", "if\n  the list {\n}\nends");
}

void TestTokenRepair::correctTextStays()
{
    QFETCH(QString, text);
    QCOMPARE(RepairTokens(text).text, text);
}

void TestTokenRepair::rulesLeftOut_data()
{
    QTest::addColumn<int>("rules");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The rules go into the table as an int; the test turns them back into flags.
    const auto row = [](const char* name, TokenRules rules, const char* text,
                        const char* expected) {
        QTest::newRow(name) << int(rules) << QString::fromUtf8(text) << QString::fromUtf8(expected);
    };
    // One line with a mistake for each of four rules: a blank in an address, a comma in a host,
    // letters for digits and digits for letters.
    const char* mixed = "https: //examp1e,org/v2.l.3 and fi1e 2O24";
    row("none", ETokenRule::None, mixed, mixed);
    row("blanks only", ETokenRule::JoinBlanks, mixed, "https://examp1e,org/v2.l.3 and fi1e 2O24");
    // The comma stays although its rule is on: with the blank left in, the host is not repaired as
    // part of an address.
    row("all but blanks", TokenRules(ETokenRule::All) & ~TokenRules(ETokenRule::JoinBlanks), mixed,
        "https: //example,org/v2.1.3 and file 2024");
    // Needs a text of its own, since the comma in the mixed one is not repaired while the blank is
    // there.
    row("address dots only", ETokenRule::AddressDots, "anna@example,org v2.l.3",
        "anna@example.org v2.l.3");
    row("digits only", ETokenRule::Digits, mixed, "https: //examp1e,org/v2.1.3 and fi1e 2024");
    // "l" in "v2.l.3" and "O" in "2O24" stay: letters standing for digits belong to the digits
    // rule.
    row("letters only", ETokenRule::Letters, mixed, "https: //example,org/v2.l.3 and file 2O24");
    row("braces only", ETokenRule::Braces, "if ok {\n  x()\n)\nfi1e", "if ok {\n  x()\n}\nfi1e");
    row("braces only, a lone if", ETokenRule::Braces, "if\n  \"a\": 1\n}", "{\n  \"a\": 1\n}");
    // The "C" becomes Latin but "Ctri" keeps its "i", which is for the letters rule. The "$" read
    // for an "S" belongs to the scripts.
    row("scripts only", ETokenRule::Scripts, "\u0421tri+Z НТТР$ fi1e", "Ctri+Z HTTPS fi1e");
    // The "i" stays here too, although the letters rule is on, as the word still starts with a
    // Cyrillic letter.
    row("all but scripts", TokenRules(ETokenRule::All) & ~TokenRules(ETokenRule::Scripts),
        "\u0421tri+Z НТТР$", "\u0421tri+Z НТТР$");
    // Four straight quotes outnumber two curly ones, so with the quotes rule on the curly ones
    // would turn.
    row("all but quotes", TokenRules(ETokenRule::All) & ~TokenRules(ETokenRule::Quotes),
        "a \"b\" \"c\" \u201Cd\u201D", "a \"b\" \"c\" \u201Cd\u201D");
    row("all but braces", TokenRules(ETokenRule::All) & ~TokenRules(ETokenRule::Braces),
        "if ok {\n  x()\n)\nfi1e", "if ok {\n  x()\n)\nfile");
}

void TestTokenRepair::rulesLeftOut()
{
    QFETCH(int, rules);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RepairTokens(text, TokenRules::fromInt(rules)).text, expected);
}

// A digit inside a word, as in "fi1e", is repaired without a dictionary. At the first or last
// place it may be meant, as in "sha1", so there a known word has to result.
void TestTokenRepair::dictionaryDecidesWordEdges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withDictionary");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* text, bool dictionary, const char* expected) {
        // The text is passed as an argument, not as the format, so a percent sign in it would do
        // no harm. The suffix keeps the two "al1 done" rows apart.
        QTest::addRow("%s%s", text, dictionary ? " (dictionary)" : "")
            << QString::fromUtf8(text) << dictionary << QString::fromUtf8(expected);
    };
    row("al1 done", true, "all done");
    row("al1 done", false, "al1 done");
    row("1ist", true, "list");
    // The same digit gives "l" in "list" and "I" here: the word the dictionary knows decides.
    row("1nstall", true, "Install");
    row("hell0", true, "hello");
    row("0pen", true, "Open");
    row("sha1 gen1 1st", true, "sha1 gen1 1st");
    // The dictionary has "all" in small letters only, so the word in capitals stays.
    row("AL1", true, "AL1");
}

void TestTokenRepair::dictionaryDecidesWordEdges()
{
    QFETCH(QString, text);
    QFETCH(bool, withDictionary);
    QFETCH(QString, expected);
    // An empty check stands for having no dictionary.
    QCOMPARE(
        RepairTokens(text, ETokenRule::All, withDictionary ? WordCheck(Known) : WordCheck()).text,
        expected);
}

// The map has one entry for each character of the old text: its offset in the new text, or -1 if
// it was dropped. Marks set on the old text are moved with it, so a repair that shifts characters
// without telling the map would put them on the wrong ones.
void TestTokenRepair::marksFollowTheirCharacters()
{
    const QString text = QStringLiteral("j.doe @ example.com\r\n2O24");
    const STokenRepair repair = RepairTokens(text);
    QCOMPARE(repair.text, QStringLiteral("j.doe@example.com\r\n2024"));
    QCOMPARE(repair.map.size(), text.size());
    QCOMPARE(repair.map.at(5), -1); // the blanks around "@" went
    QCOMPARE(repair.map.at(7), -1);
    // Offset 22 is the "O" of "2O24", the one character that was replaced, so it alone may differ.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype to = repair.map.at(i);
        if (to < 0)
            continue;
        // Every character left sits where the map says, repaired or not.
        QVERIFY2(repair.text.at(to) == text.at(i) || (text.at(i) == u'O' && i == 22),
                 qPrintable(QStringLiteral("character %1").arg(i)));
    }
    // One character was dropped before the "@", two before the line feed: 6 becomes 5, 20 becomes
    // 18.
    QCOMPARE(repair.map.at(6), 5);   // "@"
    QCOMPARE(repair.map.at(20), 18); // "\n"
    QCOMPARE(repair.text.at(repair.map.at(22)), u'0');

    // The doubled stroke of a modifier goes like a blank, and what follows moves up.
    const STokenRepair key = RepairTokens(QStringLiteral("Ctrl1+Z ok"));
    QCOMPARE(key.text, QStringLiteral("Ctrl+Z ok"));
    // The "1" at 4 is gone, so "+" moves from 5 to 4 and the rest follows by one. The parentheses
    // keep the macro from splitting the list at its commas.
    QCOMPARE(key.map, (QList<qsizetype>{0, 1, 2, 3, -1, 4, 5, 6, 7, 8}));
    // So does the "f" of an "if" read for a lone brace, with the braces rule alone too.
    for (const TokenRules rules : {TokenRules(ETokenRule::All), TokenRules(ETokenRule::Braces)}) {
        // The "{" takes the place of the "i" at 0 and the "f" is dropped, so the line feed moves
        // from 2 to 1.
        const STokenRepair brace = RepairTokens(QStringLiteral("if\na }"), rules);
        QCOMPARE(brace.text, QStringLiteral("{\na }"));
        QCOMPARE(brace.map, (QList<qsizetype>{0, -1, 1, 2, 3, 4}));
    }
}

void TestTokenRepair::referenceTextsStay()
{
    // The texts the accuracy benchmarks draw are correct screen text: none may change.
    QStringList texts;
    for (const Bench::SCase& c : Bench::MakeCases())
        texts.append(c.strText);
    // Only the lines a scene is expected to show are used, not a reading of its picture.
    for (const QString& scene : Bench::SceneNames())
        texts.append(
            Bench::MakeScene(scene, {QStringLiteral("DejaVu Sans"), 13, 1.0}).expected.join(u'\n'));
    // The directory is a macro joined to the path while compiling, so it has to be a string
    // literal.
    QFile paragraphs(QStringLiteral(QUILLION_BENCH_DIR "/fullpage/paragraphs.txt"));
    QVERIFY(paragraphs.open(QIODevice::ReadOnly));
    texts.append(QString::fromUtf8(paragraphs.readAll()));
    // Duplicates go first, so that the check below counts different texts. Without that check, the
    // test would also pass with hardly any text to try.
    texts.removeDuplicates();
    QVERIFY(texts.size() > 20);

    QStringList changed;
    // Collects the changed texts instead of stopping at the first, so one run shows the full
    // effect of a rule that reaches too far.
    for (const QString& text : std::as_const(texts))
        if (const QString repaired = RepairTokens(text).text; repaired != text)
            changed.append(repaired);
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("\n---\n"))));
}

QTEST_MAIN(TestTokenRepair)
#include "tst_TokenRepair.moc"
