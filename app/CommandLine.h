#pragma once

#include <QString>
#include <QStringList>

/// What the program was asked to do on its command line.
struct SCommandLine
{
    enum class Action
    {
        Run,     ///< start (or hand over to the running instance)
        Help,    ///< print the usage, exit 0
        Version, ///< print the version, exit 0
        Error,   ///< print the error and the usage on stderr, exit 2
        Files,   ///< read the files and write their text to standard output; no display
    };
    Action action = Action::Run;
    /// The menu command of the source to run at once (Res::ID_SOURCE_*); 0 for none.
    int source = 0;
    /// Write the scan's text to standard output and wait for the scan's end.
    bool print = false;
    /// Start with the dialog hidden in the tray.
    bool tray = false;
    /// With Files: the files to read, in order ("-" for standard input).
    QStringList files;
    /// "text", "tsv" or "json" (checked); with --print or Files.
    QString format = QStringLiteral("text");
    /// With Files: the reading languages and the line-break mode given for this run;
    /// empty for the settings' own.
    QString languages;
    QString lineBreaks;
    QString error;
};

/// Reads the arguments (the program's name first, as in argv).
SCommandLine ParseCommandLine(const QStringList& arguments);

/// The usage text, in the interface language; programName as the user typed it.
QString CommandLineHelp(const QString& programName);

/// Exit codes of the program as a command.
enum ExitCode : int
{
    EXIT_DELIVERED = 0,
    EXIT_NO_TEXT = 1,
    EXIT_USAGE = 2,
    /// The text was read but could not be written to standard output; said on stderr.
    EXIT_WRITE_FAILED = 2,
    /// The program could not start (no image writer, no language data); said in a message.
    EXIT_FAILED_START = 1,
};

/// Help, version and usage errors, answered on the terminal without a display: the exit
/// code. Texts follow the desktop's language as everywhere else.
int AnswerOnTerminal(int& argc, char** argv);
