#pragma once

#include "app/CommandLine.h"
#include "control/ScreenOCRDlg.h"
#include "engine/LanguageData.h"
#include "engine/Ref.h"
#include "vob/SingleInstance.h"

#include <QApplication>

#include <memory>
#include <optional>

class CChannelRequests;
class CStopSignals;
namespace Ocr {
class CLanguageCheck;
class IDocument;
class CTesseractEngine;
} // namespace Ocr
namespace Vob {
class CCommandClient;
class CProfile;
} // namespace Vob

/// The application: checks what the program needs at start, shows the main dialog and
/// releases everything once the dialog has ended. The first instance serves the command
/// channel; a later start hands its command line over to it and ends.
class CScreenOCRApp : public QApplication
{
    Q_OBJECT
public:
    CScreenOCRApp(int& argc, char** argv, const SCommandLine& command);
    ~CScreenOCRApp() override;

    /// The start-up steps; false ends the program (after ExitInstance).
    bool InitInstance();
    /// Releases what start-up acquired; the result is the exit code.
    int ExitInstance();
    /// InitInstance, the event loop while the dialog lives, ExitInstance.
    int Run();
    CScreenOCRDlg& Dialog() { return m_dlg; }

    /// The start hint for chosen languages whose data has gone or is damaged (files in folder).
    static QString MissingLanguagesHint(const Ocr::LanguageData::SResolved& languages,
                                        const QString& folder = {});

    /// Time a later start keeps trying to reach a first instance that is still starting.
    static constexpr int kHandOverTimeoutMs = 10000;
    /// Time a later start waits for the running instance to take its request.
    static constexpr int kAnswerTimeoutMs = 20000;

private:
    class CDialogTarget;

    /// The guard's state; nothing when this start has been handed over (the exit code set).
    std::optional<Vob::CSingleInstance::EState> TakeGuard(Vob::CSingleInstance& guard);
    /// Gives this start's command to the running instance; nothing when that instance
    /// went away meanwhile and this start is the first one now. Else the exit code.
    std::optional<int> HandOver(Vob::CSingleInstance& guard);
    /// The rest of a handed-over --print: the text the running instance sends.
    int ReceivePrintedText(Vob::CCommandClient& client);
    void ListenForLaterStarts();
    /// The reading languages to start with, each seen to load; nothing when none does.
    std::optional<Ocr::LanguageData::SResolved> ResolveLanguages();
    bool StartEngine(const QStringList& languages);
    bool ShowDialog(const Ocr::LanguageData::SResolved& languages);
    void OnDialogEnded();
    void OnScanFinished(const QString& text);
    void OnLanguagesChosen(const QStringList& languages);
    /// The languages of the list whose data file does not load (checked once per file).
    QStringList DamagedLanguages(const QStringList& languages);
    static QString DamagedFiles(const QStringList& languages, const QString& folder);
    static QString DamagedPackages(const QStringList& languages);
    void OnStopRequested();

    SCommandLine m_command;
    CScreenOCRDlg m_dlg;
    std::unique_ptr<CDialogTarget> m_pDialogTarget;
    std::unique_ptr<CChannelRequests> m_pRequests;
    std::unique_ptr<CStopSignals> m_pStopSignals;
    std::unique_ptr<Ocr::CTesseractEngine> m_pEngine;
    Ocr::Ref<Ocr::IDocument> m_spEngineDocument;
    std::unique_ptr<Vob::CProfile> m_pProfile;
    std::unique_ptr<Ocr::CLanguageCheck> m_pLanguageCheck;
    QString m_strLanguageFolder;
    QStringList m_installedLanguages;
    int m_nExitCode = 0;
};
