#pragma once

#include "app/CommandLine.h"
#include "control/ScreenOCRDlg.h"
#include "engine/LanguageData.h"
#include "engine/Ref.h"
#include "res/Texts.h"
#include "vob/CommandMessage.h"

#include <QApplication>
#include <QPointer>

#include <memory>
#include <optional>

namespace Ocr {
class CLanguageCheck;
class IDocument;
class CTesseractEngine;
} // namespace Ocr
namespace Vob {
class CCommandConnection;
class CCommandServer;
class CProfile;
class CSingleInstance;
} // namespace Vob

/// The application: checks what the program needs at start, shows the main dialog and
/// releases everything once the dialog has ended. The first instance serves the command
/// channel; a later start hands its command line over to it and ends.
class CScreenOCRApp : public QApplication
{
    Q_OBJECT
public:
    CScreenOCRApp(int& argc, char** argv, const SCommandLine& command = {});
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
    void OnDialogEnded();
    /// Gives this start's command to the running instance; nothing when that instance
    /// went away meanwhile and this start is the first one now. Else the exit code.
    std::optional<int> HandOver(Vob::CSingleInstance& guard);
    void ListenForLaterStarts();
    void OnRequest(const Vob::SRequest& request, Vob::CCommandConnection* connection);
    void OnScanFinished(const QString& text);
    /// The delivered text of the last scan in the format asked for; empty without text.
    QString PrintedText(const QString& text, Vob::PrintFormat format) const;
    void OnLanguagesChosen(const QStringList& languages);
    void WatchStopSignals();
    /// The languages of the list whose data file does not load (checked once per file).
    QStringList DamagedLanguages(const QStringList& languages);
    static QString DamagedFiles(const QStringList& languages, const QString& folder);
    static QString DamagedPackages(const QStringList& languages);
    void OnStopRequested();

    SCommandLine m_command;
    Res::Language m_language;
    CScreenOCRDlg m_dlg;
    std::unique_ptr<Ocr::CTesseractEngine> m_pEngine;
    Ocr::Ref<Ocr::IDocument> m_spEngineDocument;
    std::unique_ptr<Vob::CProfile> m_pProfile;
    std::unique_ptr<Ocr::CLanguageCheck> m_pLanguageCheck;
    std::unique_ptr<Vob::CCommandServer> m_pServer;
    /// The later start that waits for the text of the running scan.
    QPointer<Vob::CCommandConnection> m_pPrintConnection;
    Vob::PrintFormat m_ePrintFormat = Vob::PrintFormat::Text; // what that start asked for
    QString m_strLanguageFolder;
    QStringList m_installedLanguages;
    bool m_bDialogReady = false;
    bool m_bOwnScanRunning = false;
    int m_nExitCode = 0;
};
