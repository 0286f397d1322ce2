#include "app/ProgramMain.h"

#include "app/CommandLine.h"
#include "app/FileCommand.h"
#include "app/ScreenOCRApp.h"
#include "platform/Display.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int ProgramMain(int argc, char** argv, const std::function<void(CScreenOCRApp&)>& prepare)
{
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
