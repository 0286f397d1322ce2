/*
 * Turns the arguments into an SCommandLine and answers help, version and usage errors on the
 * terminal. ParseCommandLine declares the options, and Parse then checks them in a fixed order,
 * stopping at the first error, which becomes the Error action. The readers of the single options
 * fill one shared result, and some depend on fields set before them, so their order matters.
 * AnswerOnTerminal parses the arguments a second time once a translation is installed, then writes
 * to stdout or stderr and returns the exit code.
 */
#include "app/CommandLine.h"

#include "recognition/WordFormats.h"
#include "res/Texts.h"
#include "vob/FileVersionInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>

namespace {

struct SSourceOption
{
    const char* name;
    int source;
    // A string id rather than a text, so that the help is looked up when it is printed, in the
    // language installed by then.
    int help;
};

// Read by AddOptions, ReadSource and CommandLineHelp, so a row here gives an option its parsing
// and its help line. The source id must not be 0, which stands for no source.
// CChannelRequests::SourceOfCommand knows these ids too and turns one without a case into Region.
constexpr SSourceOption kSources[] = {
    {"region", Res::ID_SOURCE_REGION, Res::IDS_CMD_REGION},
    {"window", Res::ID_SOURCE_FOREGROUND, Res::IDS_CMD_WINDOW},
    {"clipboard", Res::ID_SOURCE_CLIPBOARD, Res::IDS_CMD_CLIPBOARD},
};

/// The options besides the sources, made once for a parse.
struct SOptions
{
    QCommandLineOption print{QStringLiteral("print")};
    QCommandLineOption tray{QStringLiteral("tray")};
    // A flag: the files are the words that are no options, so that "--file --format tsv a.png"
    // does not take "--format" for a file.
    QCommandLineOption file{QStringLiteral("file")};
    // The third argument names a value, and that makes the option take one; the empty description
    // is unused because CommandLineHelp writes its own text.
    QCommandLineOption format{QStringLiteral("format"), QString(), QStringLiteral("format")};
    QCommandLineOption lang{QStringLiteral("lang"), QString(), QStringLiteral("languages")};
    QCommandLineOption lineBreaks{QStringLiteral("line-breaks"), QString(), QStringLiteral("mode")};
    QCommandLineOption help{QStringList{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{QStringList{QStringLiteral("v"), QStringLiteral("version")}};
};

void AddOptions(QCommandLineParser& parser, const SOptions& options)
{
    // Options may follow the files: "--file a.png --format tsv" reads one file and a format.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    for (const SSourceOption& option : kSources)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name)));
    parser.addOptions({options.file, options.format, options.lang, options.lineBreaks});
    parser.addOptions({options.print, options.tray, options.help, options.version});
}

/// Why the parser refused the arguments.
QString ParseFailure(const QCommandLineParser& parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        // The parser gives names without dashes, so they are put back by length: q becomes -q,
        // colour becomes --colour.
        return Res::LoadString(Res::IDS_CMD_UNKNOWN_OPTION)
            .arg((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
    // Values given to options that take none ("--region=x") and the like.
    return parser.errorText();
}

/// The one source given, if any; the error for more than one.
QString ReadSource(const QCommandLineParser& parser, SCommandLine& result)
{
    for (const SSourceOption& option : kSources) {
        if (!parser.isSet(QString::fromLatin1(option.name)))
            continue;
        // A source already stored means a second one was given: --region --clipboard stops at
        // clipboard. Repeating the same option passes, as each row is looked at once.
        if (result.source != 0)
            return Res::LoadString(Res::IDS_CMD_ONE_SOURCE);
        result.source = option.source;
    }
    return {};
}

/// --format, for --print or --file only.
QString ReadFormat(const QCommandLineParser& parser, const SOptions& options, bool files,
                   SCommandLine& result)
{
    if (!parser.isSet(options.format))
        return {};
    result.format = parser.value(options.format);
    EOutputFormat known = EOutputFormat::Text;
    if (!OutputFormatFromName(result.format, &known))
        return Res::LoadString(Res::IDS_CMD_BAD_FORMAT).arg(result.format);
    // Needs result.print, which Parse sets beforehand. An unknown name is reported first, so
    // --format xml on its own complains about xml.
    if (!files && !result.print)
        return Res::LoadString(Res::IDS_CMD_FORMAT_NEEDS);
    return {};
}

/// --lang and --line-breaks, which only --file takes, and the files themselves.
QString ReadFileOptions(const QCommandLineParser& parser, const SOptions& options, bool files,
                        SCommandLine& result)
{
    for (const QCommandLineOption* only : {&options.lang, &options.lineBreaks}) {
        if (parser.isSet(*only) && !files)
            return Res::LoadString(Res::IDS_CMD_FILE_OPTION_ONLY)
                .arg(QStringLiteral("--") + only->names().constFirst());
    }
    if (parser.isSet(options.lineBreaks)) {
        result.lineBreaks = parser.value(options.lineBreaks);
        // Compared exactly, so Keep is refused.
        if (result.lineBreaks != QStringLiteral("keep") &&
            result.lineBreaks != QStringLiteral("paragraphs") &&
            result.lineBreaks != QStringLiteral("single"))
            return Res::LoadString(Res::IDS_CMD_BAD_LINE_BREAKS).arg(result.lineBreaks);
    }
    // Empty when --lang is absent, which leaves the choice to the settings; whether the languages
    // are installed is checked later by RunLanguages.
    result.languages = parser.value(options.lang);
    if (files) {
        result.action = SCommandLine::Action::Files;
        result.files = parser.positionalArguments();
        if (result.files.isEmpty())
            return Res::LoadString(Res::IDS_CMD_FILE_NEEDS_PATH);
    }
    return {};
}

/// Fills result from the arguments in the order their checks are made; the first error,
/// empty when there is none.
QString Parse(QCommandLineParser& parser, const QStringList& arguments, const SOptions& options,
              SCommandLine& result)
{
    // Unknown options and stray words are refused before help is looked at, so --help together
    // with a misspelt option is an error.
    if (!parser.parse(arguments))
        return ParseFailure(parser);
    const bool files = parser.isSet(options.file);
    if (!files && !parser.positionalArguments().isEmpty())
        return Res::LoadString(Res::IDS_CMD_UNEXPECTED_ARGUMENT)
            .arg(parser.positionalArguments().first());

    // Help wins over version, and both return before the remaining checks: --help --region
    // --window prints the help, although the two sources would clash.
    if (parser.isSet(options.help)) {
        result.action = SCommandLine::Action::Help;
        return {};
    }
    if (parser.isSet(options.version)) {
        result.action = SCommandLine::Action::Version;
        return {};
    }
    if (QString error = ReadSource(parser, result); !error.isEmpty())
        return error;
    // Set before the checks below and ReadFormat, which read result.print.
    result.print = parser.isSet(options.print);
    result.tray = parser.isSet(options.tray);
    if (files && (result.print || result.source != 0))
        return Res::LoadString(Res::IDS_CMD_FILE_ALONE);
    if (result.print && result.source == 0)
        return Res::LoadString(Res::IDS_CMD_PRINT_NEEDS_SOURCE);
    if (QString error = ReadFormat(parser, options, files, result); !error.isEmpty())
        return error;
    return ReadFileOptions(parser, options, files, result);
}

} // namespace

SCommandLine ParseCommandLine(const QStringList& arguments)
{
    const SOptions options;
    QCommandLineParser parser;
    AddOptions(parser, options);
    SCommandLine result;
    QString error = Parse(parser, arguments, options, result);
    if (!error.isEmpty()) {
        // Fields filled before the error was found keep their values, so a caller has to look at
        // the action first.
        result.action = SCommandLine::Action::Error;
        result.error = std::move(error);
    }
    return result;
}

QString CommandLineHelp(const QString& programName)
{
    struct SLine
    {
        QString names;
        QString text;
    };
    QList<SLine> lines;
    for (const SSourceOption& option : kSources)
        lines.append({QStringLiteral("--") + QString::fromLatin1(option.name),
                      Res::LoadString(option.help)});
    lines.append({QStringLiteral("--print"), Res::LoadString(Res::IDS_CMD_PRINT)});
    lines.append({QStringLiteral("--tray"), Res::LoadString(Res::IDS_CMD_TRAY)});
    lines.append({QStringLiteral("--file PATH [PATH...]"), Res::LoadString(Res::IDS_CMD_FILE)});
    lines.append({QStringLiteral("--format text|tsv|json"), Res::LoadString(Res::IDS_CMD_FORMAT)});
    lines.append({QStringLiteral("--lang LANGUAGES"), Res::LoadString(Res::IDS_CMD_LANG)});
    lines.append({QStringLiteral("--line-breaks MODE"), Res::LoadString(Res::IDS_CMD_LINE_BREAKS)});
    lines.append({QStringLiteral("-h, --help"), Res::LoadString(Res::IDS_CMD_HELP)});
    lines.append({QStringLiteral("-v, --version"), Res::LoadString(Res::IDS_CMD_VERSION)});

    // The widest entry, --format text|tsv|json, has 22 characters, so names are padded to 24 and
    // the descriptions start after 26 with the indent; --print gets 17 spaces behind it.
    qsizetype width = 0;
    for (const SLine& line : lines)
        width = std::max(width, line.names.size());

    QString text = Res::LoadString(Res::IDS_CMD_USAGE).arg(QFileInfo(programName).fileName()) +
                   QStringLiteral("\n") + Res::LoadString(Res::IDS_CMD_DESCRIPTION) +
                   QStringLiteral("\n\n") + Res::LoadString(Res::IDS_CMD_OPTIONS) + u'\n';
    for (const SLine& line : lines)
        text += QStringLiteral("  ") + line.names.leftJustified(width + 2) + line.text + u'\n';
    text += u'\n' + Res::LoadString(Res::IDS_CMD_EXIT_CODES) + u'\n' +
            Res::LoadString(Res::IDS_CMD_FILE_EXIT_CODES) + u'\n';
    return text;
}

int AnswerOnTerminal(int& argc, char** argv)
{
    // No other application object may exist while this one lives.
    QCoreApplication app(argc, argv);
    Res::InstallLanguage(app, Res::ChooseLanguage(QLocale::system()));
    // Parsed once more now that the texts can be translated.
    const SCommandLine command = ParseCommandLine(QCoreApplication::arguments());
    const QString program = argc > 0 ? QFile::decodeName(argv[0]) : QStringLiteral("quillion");
    const auto write = [](std::FILE* stream, const QString& text) {
        // Written as UTF-8 whatever the locale, with the length given explicitly.
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    };

    switch (command.action) {
    case SCommandLine::Action::Help:
        write(stdout, CommandLineHelp(program));
        return EXIT_DELIVERED;
    case SCommandLine::Action::Version: {
        Vob::CFileVersionInfo info;
        // A program file without readable version data falls back to the version compiled in.
        const QString version =
            info.Read(QCoreApplication::applicationFilePath())
                ? Vob::FormatFileVersion(info.dwFileVersionMS, info.dwFileVersionLS)
                : QStringLiteral(QUILLION_VERSION_STRING);
        write(stdout, Vob::InsertVersion(
                          Res::DialogText(Res::IDD_ABOUTBOX, Res::IDC_STATIC_VERSION), version) +
                          u'\n');
        return EXIT_DELIVERED;
    }
    case SCommandLine::Action::Error:
        // Goes to stderr, so a pipe reading stdout gets nothing from a failed call.
        write(stderr, QFileInfo(program).fileName() + QStringLiteral(": ") + command.error +
                          QStringLiteral("\n\n") + CommandLineHelp(program));
        return EXIT_USAGE;
    // Not answered here: both return EXIT_DELIVERED without printing. Naming them instead of a
    // default lets the compiler warn about an action added later.
    case SCommandLine::Action::Run:
    case SCommandLine::Action::Files:
        break;
    }
    return EXIT_DELIVERED;
}
