#pragma once

#include "control/ScreenOCRDlg.h"
#include "res/Texts.h"

#include <QApplication>

#include <memory>

namespace Ocr {
class IDocument;
class CTesseractEngine;
} // namespace Ocr
namespace Vob {
class CProfile;
}

/// The application: checks what the program needs at start, shows the main dialog and
/// releases everything once the dialog has ended.
class CScreenOCRApp : public QApplication
{
    Q_OBJECT
public:
    CScreenOCRApp(int& argc, char** argv);
    ~CScreenOCRApp() override;

    /// The start-up steps; false ends the program (after ExitInstance).
    bool InitInstance();
    /// Releases what start-up acquired; the result is the exit code.
    int ExitInstance();
    /// InitInstance, the event loop while the dialog lives, ExitInstance.
    int Run();

    /// The language set that the engine reads for the user's interface language.
    static QString EngineLanguages(Res::Language language);

private:
    void OnDialogEnded();

    Res::Language m_language;
    CScreenOCRDlg m_dlg;
    std::unique_ptr<Ocr::CTesseractEngine> m_pEngine;
    Ocr::IDocument* m_spEngineDocument = nullptr;
    std::unique_ptr<Vob::CProfile> m_pProfile;
};
