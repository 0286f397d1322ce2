// The program as shipped, with what the whole-program tests need to see inside it.
// QUILLION_TEST_SAVE_CAPTURE=<file> keeps each picture cut for a selected region as PNG,
// so a test can check its size and pixels. Built with the tests only, never installed.
#include "app/ProgramMain.h"
#include "app/ScreenOCRApp.h"

#include <QImage>

int main(int argc, char** argv)
{
    return ProgramMain(argc, argv, [](CScreenOCRApp& app) {
        const QString file = qEnvironmentVariable("QUILLION_TEST_SAVE_CAPTURE");
        if (file.isEmpty())
            return;
        QObject::connect(&app.Dialog(), &CScreenOCRDlg::RegionCut, &app,
                         [file](const QImage& picture) { picture.save(file, "PNG"); });
    });
}
