#include "app/ProgramMain.h"

#include "app/CommandLine.h"
#include "app/FileCommand.h"
#include "app/ScreenOCRApp.h"
#include "platform/Display.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

/// Standard input, output and error that were closed are opened on /dev/null: otherwise the
/// next file opened (the display's connection, a socket) takes their number, and the text
/// printed for a script goes into it.
void HoldStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is fd itself, the ones below being open by now.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

} // namespace

int ProgramMain(int argc, char** argv, const std::function<void(CScreenOCRApp&)>& prepare)
{
    // Before anything else opens a file.
    HoldStandardDescriptors();
    // Tesseract's OpenMP threads make recognition several times slower on small machines,
    // and the OpenMP runtime reads its limit only once, when the library loads, before main
    // runs. So the limit is set here and the program starts itself over once with it.
    if (!std::getenv("OMP_THREAD_LIMIT")) {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
        // Without re-execution the program still works, only slower.
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    const SCommandLine command = ParseCommandLine(arguments);
    // Files are read without a display and without the running Quillion.
    if (command.action == SCommandLine::Action::Files)
        return RunFileCommand(command, argc, argv);
    if (command.action != SCommandLine::Action::Run)
        return AnswerOnTerminal(argc, argv);

    QByteArray display;
    if (!Platform::CanOpenDisplay(&display)) {
        std::fprintf(stderr, "quillion: cannot connect to the X display \"%s\"%s\n",
                     display.constData(), display.isEmpty() ? " (DISPLAY is not set)" : "");
        return 1;
    }

    CScreenOCRApp app(argc, argv, command);
    if (prepare)
        prepare(app);
    return app.Run();
}
