/*
 * Feeds whole argument lists to ParseCommandLine() and compares the command that comes back, then
 * looks for the option names in CommandLineHelp(). Two tables hold the cases: one for sources,
 * print, tray, help and version, the other for files and the options that shape their output. Qt
 * Test calls each _data slot first and then its partner once per row, which fetches the columns by
 * name. A failing command is judged by a part of its error text, so the wording around that part
 * may change without touching the rows.
 */
#include "app/CommandLine.h"
#include "res/Texts.h"

#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
    void fileArguments_data();
    void fileArguments();
    void helpNamesEveryOption();
};

void TestCommandLine::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The action travels as an int and is cast on both sides, so a mismatch is printed as two
    // numbers.
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QString>("error"); // a part of the error text
    QTest::addColumn<bool>("tray");

    using A = SCommandLine::Action;
    // The defaults describe a run without source, print or tray, so a row spells out just what
    // differs from that. The list is taken by value because the program name is put in front of
    // it.
    const auto row = [](const char* name, QStringList arguments, A action, int source = 0,
                        bool print = false, const QString& error = QString(), bool tray = false) {
        arguments.prepend(QStringLiteral("quillion"));
        QTest::newRow(name) << arguments << int(action) << source << print << error << tray;
    };
    const auto S = [](const char* text) { return QString::fromLatin1(text); };

    row("nothing: a plain start", {}, A::Run);
    row("region", {S("--region")}, A::Run, Res::ID_SOURCE_REGION);
    row("window", {S("--window")}, A::Run, Res::ID_SOURCE_FOREGROUND);
    row("clipboard with print", {S("--clipboard"), S("--print")}, A::Run, Res::ID_SOURCE_CLIPBOARD,
        true);
    row("print before the source", {S("--print"), S("--region")}, A::Run, Res::ID_SOURCE_REGION,
        true);
    row("same source twice", {S("--region"), S("--region")}, A::Run, Res::ID_SOURCE_REGION);
    // The row leaves the source at 0 although --region was given, and arguments() compares it for
    // help too: asking for help must also drop the source.
    row("help wins over the rest", {S("--region"), S("-h")}, A::Help);
    row("version", {S("--version")}, A::Version);
    row("short version", {S("-v")}, A::Version);
    // Two different sources clash, while the same one given twice passes above.
    row("two sources", {S("--region"), S("--window")}, A::Error, 0, false, S("only one"));
    row("print alone", {S("--print")}, A::Error, 0, false, S("--print needs"));
    row("unknown long option", {S("--regoin")}, A::Error, 0, false, S("--regoin"));
    row("unknown short option", {S("-x")}, A::Error, 0, false, S("-x"));
    row("unknown beside a good one", {S("--region"), S("--bogus")}, A::Error, 0, false,
        S("--bogus"));
    // The expected part is the bare name, so it matches whether or not the message writes the
    // dashes.
    row("a value for a flag", {S("--region=5")}, A::Error, 0, false, S("region"));
    row("a stray word", {S("region")}, A::Error, 0, false, S("region"));
    row("a stray word after a flag", {S("--region"), S("now")}, A::Error, 0, false, S("now"));
    // The tray is no source: the action stays Run and the source 0, so nothing is scanned at the
    // start.
    row("into the tray", {S("--tray")}, A::Run, 0, false, QString(), true);
    row("into the tray with a scan", {S("--tray"), S("--region")}, A::Run, Res::ID_SOURCE_REGION,
        false, QString(), true);
    row("a value for the tray", {S("--tray=yes")}, A::Error, 0, false, S("tray"));
}

void TestCommandLine::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(int, source);
    QFETCH(bool, print);
    QFETCH(QString, error);
    QFETCH(bool, tray);

    const SCommandLine command = ParseCommandLine(arguments);
    QCOMPARE(int(command.action), action);
    // The comparison above has already ended a row whose action differs, so here an error was
    // expected. The other fields of a failed command are left unchecked.
    if (command.action == SCommandLine::Action::Error) {
        QVERIFY2(command.error.contains(error), qPrintable(command.error));
        return;
    }
    QVERIFY(command.error.isEmpty());
    QCOMPARE(command.source, source);
    QCOMPARE(command.print, print);
    QCOMPARE(command.tray, tray);
}

void TestCommandLine::fileArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("files"); // empty: an error is expected
    // fileArguments() decides by this column: an empty format marks a row that must fail. A format
    // with an empty file list is a normal run.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected"); // languages|line breaks, or a part of the error

    const auto S = [](const char* text) { return QString::fromLatin1(text); };
    const auto row = [](const char* name, QStringList arguments, const QStringList& files,
                        const QString& format, const QString& expected) {
        arguments.prepend(QStringLiteral("quillion"));
        QTest::newRow(name) << arguments << files << format << expected;
    };
    // With neither languages nor line breaks given, both are empty and only the joining "|" is
    // left. The format falls back to "text".
    row("one file", {S("--file"), S("a.png")}, {S("a.png")}, S("text"), S("|"));
    // "-" is kept as an entry of its own at the place where it was given.
    row("files in order, stdin among them", {S("--file"), S("b.pdf"), S("-"), S("a.png")},
        {S("b.pdf"), S("-"), S("a.png")}, S("text"), S("|"));
    // "json" and "single" are taken as the values of their options, while "b.tif" still counts as
    // a file after them. The joined result is "deu+eng|single".
    row("options between the files",
        {S("--file"), S("a.png"), S("--format"), S("json"), S("b.tif"), S("--lang=deu+eng"),
         S("--line-breaks"), S("single")},
        {S("a.png"), S("b.tif")}, S("json"), S("deu+eng|single"));
    // "--format" right after "--file" is an option, not a file's name.
    row("a format right after --file", {S("--file"), S("--format"), S("tsv"), S("a.png")},
        {S("a.png")}, S("tsv"), S("|"));
    // A format is accepted with print as well. The expected text stays empty because the check
    // returns before comparing it.
    row("print with a format", {S("--region"), S("--print"), S("--format"), S("json")}, {},
        S("json"), QString());
    row("no file", {S("--file")}, {}, {}, S("at least one file"));
    row("unknown format", {S("--file"), S("a.png"), S("--format=xml")}, {}, {}, S("\"xml\""));
    row("format without print or file", {S("--region"), S("--format=tsv")}, {}, {},
        S("--format goes with"));
    row("unknown line breaks", {S("--file"), S("a.png"), S("--line-breaks=wrap")}, {}, {},
        S("\"wrap\""));
    row("lang without file", {S("--region"), S("--lang=eng")}, {}, {}, S("--lang goes with"));
    row("line breaks without file", {S("--line-breaks=keep")}, {}, {},
        S("--line-breaks goes with"));
    // --file excludes a screen source and also --print; both rows look for the same part of the
    // message.
    row("file with a source", {S("--file"), S("a.png"), S("--region")}, {}, {}, S("no source"));
    row("file with print", {S("--file"), S("a.png"), S("--print")}, {}, {}, S("no source"));
}

void TestCommandLine::fileArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, files);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    const SCommandLine command = ParseCommandLine(arguments);
    if (format.isEmpty()) {
        QCOMPARE(int(command.action), int(SCommandLine::Action::Error));
        QVERIFY2(command.error.contains(expected), qPrintable(command.error));
        return;
    }
    // Checked before the action, so that a row failing by surprise prints the parser's own message
    // instead of two numbers.
    QVERIFY2(command.error.isEmpty(), qPrintable(command.error));
    QCOMPARE(command.format, format);
    // Without files the format belongs to a printed scan, so the action must be Run, not Files.
    if (files.isEmpty()) {
        QCOMPARE(int(command.action), int(SCommandLine::Action::Run));
        return;
    }
    QCOMPARE(int(command.action), int(SCommandLine::Action::Files));
    QCOMPARE(command.files, files);
    QCOMPARE(command.languages + u'|' + command.lineBreaks, expected);
}

void TestCommandLine::helpNamesEveryOption()
{
    // A full path goes in, but the usage line must show just its last part, "quillion".
    const QString help = CommandLineHelp(QStringLiteral("/usr/bin/quillion"));
    QVERIFY(help.startsWith(QStringLiteral("Usage: quillion [options]")));
    for (const char* option : {"--region", "--window", "--clipboard", "--print", "--tray", "--file",
                               "--format", "--lang", "--line-breaks", "--help", "--version"})
        QVERIFY2(help.contains(QString::fromLatin1(option)), option);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
