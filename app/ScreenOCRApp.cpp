#include "app/ScreenOCRApp.h"

#include "engine/TesseractEngine.h"
#include "platform/DesktopWindows.h"
#include "recognition/ClipboardKeeper.h"
#include "vob/MessageBox.h"
#include "vob/Profile.h"
#include "vob/SingleInstance.h"

#include <QImageWriter>
#include <QLocale>
#include <QTimer>

CScreenOCRApp::CScreenOCRApp(int& argc, char** argv)
    : QApplication(argc, argv), m_language(Res::ChooseLanguage(QLocale::system()))
{
    setOrganizationName(QStringLiteral("Brantwick"));
    setApplicationName(QStringLiteral("Quillion"));
    setApplicationVersion(QStringLiteral(QUILLION_VERSION_STRING));
    setDesktopFileName(QStringLiteral("example.brantwick.Quillion"));
    // The main dialog hides during a capture while message boxes come and go; the program
    // ends only when the dialog itself has ended.
    setQuitOnLastWindowClosed(false);
    Res::InstallLanguage(*this, m_language);
}

CScreenOCRApp::~CScreenOCRApp() = default;

QString CScreenOCRApp::EngineLanguages(Res::Language language)
{
    return language == Res::Language::German ? QStringLiteral("deu+eng") : QStringLiteral("eng");
}

bool CScreenOCRApp::InitInstance()
{
    // The guard's lock marks this process as the running instance until the process ends.
    static Vob::CSingleInstance s_singleInstance;
    if (!s_singleInstance.IsFirstInstance()) {
        // Before anything is loaded or read: hand over to the running instance, silently.
        const Platform::WindowId window = Vob::CSingleInstance::GetRunningWindow();
        if (window != 0 && Platform::WindowExists(window))
            Platform::ActivateWindow(window);
        return false;
    }

    if (!QImageWriter::supportedMimeTypes().contains("image/tiff")) {
        Vob::MessageBox(nullptr, Res::LoadString(Res::IDP_IMAGE_LIBRARY_FAILED),
                        QMessageBox::Warning);
        return false;
    }

    m_pEngine = std::make_unique<Ocr::CTesseractEngine>(EngineLanguages(m_language));
    if (Ocr::Failed(m_pEngine->CreateDocument(&m_spEngineDocument))) {
        m_spEngineDocument = nullptr;
        Vob::MessageBox(nullptr, Res::LoadString(Res::IDP_ENGINE_MISSING), QMessageBox::Critical);
        return false;
    }

    m_pProfile = std::make_unique<Vob::CProfile>(organizationName(), applicationName());

    connect(&m_dlg, &QDialog::finished, this, &CScreenOCRApp::OnDialogEnded);
    if (!m_dlg.Create(*m_pProfile, *m_pEngine))
        return false;
    s_singleInstance.PublishWindow(static_cast<std::uint32_t>(m_dlg.winId()));
    return true;
}

void CScreenOCRApp::OnDialogEnded()
{
    // Like an idle pass after the dialog ended: the dialog is already hidden; its window
    // goes (saving the position) once the events of the ending have been handled.
    QTimer::singleShot(0, this, [this] {
        m_dlg.DestroyWindow();
        quit();
    });
}

int CScreenOCRApp::ExitInstance()
{
    // Without a clipboard manager X11 would drop the last recognised text with this process.
    CClipboardKeeper().KeepAfterExit();
    if (m_spEngineDocument) {
        Ocr::IDocument* document = m_spEngineDocument;
        m_spEngineDocument = nullptr;
        document->Release();
    }
    return 0;
}

int CScreenOCRApp::Run()
{
    if (InitInstance())
        exec();
    return ExitInstance();
}
