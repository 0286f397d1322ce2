#include "app/ScreenOCRApp.h"

#include "app/ChannelRequests.h"
#include "app/StopSignals.h"
#include "engine/LanguageCheck.h"
#include "engine/TesseractEngine.h"
#include "platform/ClipboardKeeper.h"
#include "res/Texts.h"
#include "vob/CommandChannel.h"
#include "vob/MessageBox.h"
#include "vob/Profile.h"
#include "vob/TempFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QLocale>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace {

void PrintLine(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

/// Writes the text and a line end to standard output: 0, or the error that stopped it.
int WriteText(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    // A reader that has gone would end the program by SIGPIPE before it could say so: the
    // signal is held back for this thread while writing, and one it raised is taken.
    sigset_t pipe, previous;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    int error = 0;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written =
            ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            break;
        }
        done += written;
    }
    if (error == EPIPE && !sigismember(&previous, SIGPIPE)) {
        const timespec now = {0, 0};
        sigtimedwait(&pipe, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

/// The text to standard output; a write that fails is said on stderr. The exit code.
int DeliverText(const QString& text)
{
    const int error = WriteText(text);
    if (error == 0)
        return EXIT_DELIVERED;
    PrintLine(stderr, Res::LoadString(Res::IDS_CMD_WRITE_FAILED)
                          .arg(QString::fromLocal8Bit(std::strerror(error))));
    return EXIT_WRITE_FAILED;
}

} // namespace

/// The main dialog as the command channel's requests see it.
class CScreenOCRApp::CDialogTarget final : public CChannelRequests::ITarget
{
public:
    explicit CDialogTarget(CScreenOCRDlg& dlg) : m_dlg(dlg) {}
    void BringToFront(const QByteArray& activationToken) override
    {
        m_dlg.BringToFront(activationToken);
    }
    bool IsBusy() const override { return m_dlg.IsBusy(); }
    void RunSource(int commandId) override { m_dlg.RunSource(commandId); }
    const SPageWords& LastReading() const override { return m_dlg.LastReading(); }

private:
    CScreenOCRDlg& m_dlg;
};

CScreenOCRApp::CScreenOCRApp(int& argc, char** argv, const SCommandLine& command)
    : QApplication(argc, argv), m_command(command),
      m_pDialogTarget(std::make_unique<CDialogTarget>(m_dlg)),
      m_pRequests(std::make_unique<CChannelRequests>(*m_pDialogTarget))
{
    setOrganizationName(QStringLiteral("Brantwick"));
    setApplicationName(QStringLiteral("Quillion"));
    setApplicationVersion(QStringLiteral(QUILLION_VERSION_STRING));
    setDesktopFileName(QStringLiteral("example.brantwick.Quillion"));
    // The main dialog hides during a capture while message boxes come and go; the program
    // ends only when the dialog itself has ended.
    setQuitOnLastWindowClosed(false);
    Res::InstallLanguage(*this, Res::ChooseLanguage(QLocale::system()));
}

CScreenOCRApp::~CScreenOCRApp() = default;

void CScreenOCRApp::OnStopRequested()
{
    // A reading under way stops; open dialogs and messages close, so that every nested
    // loop ends and the main one can follow.
    m_dlg.CancelRecognition();
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        if (QApplication::activeModalWidget() == modal)
            break;
    }
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (m_pRequests->DialogReady() && m_dlg.isVisible())
        m_dlg.done(QDialog::Rejected);
    else
        QTimer::singleShot(0, this, [this] {
            m_dlg.DestroyWindow();
            quit();
        });
}

QString CScreenOCRApp::MissingLanguagesHint(const Ocr::LanguageData::SResolved& languages,
                                            const QString& folder)
{
    const QString separator = QStringLiteral(", ");
    QStringList inUse;
    for (const QString& language : languages.inUse)
        inUse.append(CScreenOCRDlg::LanguageDisplayName(language));
    QStringList hints;
    if (!languages.missing.isEmpty()) {
        QStringList missing, packages;
        for (const QString& language : languages.missing) {
            missing.append(CScreenOCRDlg::LanguageDisplayName(language));
            packages.append(Ocr::LanguageData::PackageOf(language));
        }
        hints.append(
            Res::LoadString(Res::IDS_LANGUAGE_MISSING)
                .arg(missing.join(separator), inUse.join(separator), packages.join(separator)));
    }
    if (!languages.damaged.isEmpty())
        hints.append(Res::LoadString(Res::IDS_LANGUAGE_DAMAGED)
                         .arg(DamagedFiles(languages.damaged, folder), inUse.join(separator),
                              DamagedPackages(languages.damaged)));
    return hints.join(u'\n');
}

QString CScreenOCRApp::DamagedFiles(const QStringList& languages, const QString& folder)
{
    QStringList files;
    for (const QString& language : languages)
        files.append(QDir::toNativeSeparators(Ocr::CLanguageCheck::DataFile(folder, language)));
    return files.join(QStringLiteral(", "));
}

QString CScreenOCRApp::DamagedPackages(const QStringList& languages)
{
    QStringList packages;
    for (const QString& language : languages)
        packages.append(Ocr::LanguageData::PackageOf(language));
    return packages.join(u' ');
}

QStringList CScreenOCRApp::DamagedLanguages(const QStringList& languages)
{
    if (!m_pLanguageCheck) {
        // Kept across starts, so that only a new or changed file costs a load.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        m_pLanguageCheck = std::make_unique<Ocr::CLanguageCheck>(
            cache.isEmpty() ? QString() : cache + QStringLiteral("/language-data"));
    }
    return m_pLanguageCheck->Damaged(m_strLanguageFolder, languages);
}

void CScreenOCRApp::OnLanguagesChosen(const QStringList& languages)
{
    // None chosen: read by the desktop's language again.
    QStringList inUse = languages.isEmpty()
                            ? Ocr::LanguageData::Split(Ocr::LanguageData::DefaultFor(
                                  QLocale::system(), m_installedLanguages))
                            : languages;
    // A damaged file would abort the program as it loads: it is left out and named.
    const QStringList damaged = DamagedLanguages(inUse);
    for (const QString& language : damaged)
        inUse.removeAll(language);
    if (!damaged.isEmpty()) {
        // Nothing else chosen: what is read now goes on being read.
        if (inUse.isEmpty())
            inUse = Ocr::LanguageData::Split(m_pEngine->SystemLanguages());
        Ocr::LanguageData::SResolved resolved;
        resolved.inUse = inUse;
        resolved.damaged = damaged;
        Vob::MessageBox(&m_dlg, MissingLanguagesHint(resolved, m_strLanguageFolder),
                        QMessageBox::Warning);
    }
    // The models load on a thread of their own; a scan started meanwhile waits for them
    // under the wait cursor.
    m_pEngine->SetSystemLanguages(Ocr::LanguageData::Join(inUse));
    m_dlg.SetReadingLanguages(m_installedLanguages, inUse, m_strLanguageFolder);
}

bool CScreenOCRApp::InitInstance()
{
    // The guard's lock marks this process as the running instance until the process ends.
    static Vob::CSingleInstance s_singleInstance;
    const std::optional<Vob::CSingleInstance::EState> state = TakeGuard(s_singleInstance);
    if (!state)
        return false;
    // Logout, kill and a terminal's Ctrl+C end Quillion like a normal exit: the window's
    // position is saved, the text handed on, the temporary picture removed.
    m_pStopSignals = std::make_unique<CStopSignals>();
    connect(m_pStopSignals.get(), &CStopSignals::StopRequested, this,
            &CScreenOCRApp::OnStopRequested);
    // Pictures a killed run left in our temporary folder; another running Quillion would
    // have taken the start above.
    if (*state == Vob::CSingleInstance::EState::First)
        Vob::ClearPrivateTempFolder();
    // A command that cannot run says so in its exit code.
    m_nExitCode = m_command.print ? EXIT_NO_TEXT : EXIT_DELIVERED;
    // At once, so that later starts find us even while a start-up message is shown.
    if (*state != Vob::CSingleInstance::EState::Unavailable)
        ListenForLaterStarts();

    if (!QImageWriter::supportedMimeTypes().contains("image/tiff")) {
        Vob::MessageBox(nullptr, Res::LoadString(Res::IDP_IMAGE_LIBRARY_FAILED),
                        QMessageBox::Warning);
        // A start that could not be made is no success, also for whoever started us.
        m_nExitCode = EXIT_FAILED_START;
        return false;
    }
    const std::optional<Ocr::LanguageData::SResolved> languages = ResolveLanguages();
    return languages && StartEngine(languages->inUse) && ShowDialog(*languages);
}

std::optional<Vob::CSingleInstance::EState> CScreenOCRApp::TakeGuard(Vob::CSingleInstance& guard)
{
    QString lockError;
    const Vob::CSingleInstance::EState state = guard.Check(&lockError);
    if (state == Vob::CSingleInstance::EState::Unavailable) {
        // Not a sign of another Quillion: say so and run without the guard.
        std::fprintf(
            stderr, "quillion: the single-instance lock cannot be used (%s); starting without it\n",
            qPrintable(lockError));
    } else if (state == Vob::CSingleInstance::EState::Running) {
        // Before anything is loaded or read: hand over to the running instance.
        if (const std::optional<int> exitCode = HandOver(guard)) {
            m_nExitCode = *exitCode;
            return std::nullopt;
        }
    }
    return state;
}

std::optional<Ocr::LanguageData::SResolved> CScreenOCRApp::ResolveLanguages()
{
    // The settings come before the engine: the start-up check loads the languages chosen.
    m_pProfile = std::make_unique<Vob::CProfile>(organizationName(), applicationName());
    m_strLanguageFolder = Ocr::LanguageData::Folder();
    m_installedLanguages = Ocr::LanguageData::Installed(m_strLanguageFolder);
    // Each data file in use has been seen to load (a damaged one would abort the program).
    Ocr::LanguageData::SResolved languages = Ocr::LanguageData::Resolve(
        m_pProfile->GetProfileString(QStringLiteral("Settings"), QStringLiteral("Languages")),
        m_installedLanguages, QLocale::system(),
        [this](const QStringList& inUse) { return DamagedLanguages(inUse); });
    if (!languages.inUse.isEmpty())
        return languages;
    const QString message = Res::LoadString(Res::IDS_LANGUAGE_DAMAGED_START)
                                .arg(DamagedFiles(languages.damaged, m_strLanguageFolder),
                                     DamagedPackages(languages.damaged));
    // Also for a script that started us: its terminal or log says what to reinstall.
    PrintLine(stderr, QStringLiteral("quillion: ") + message.section(u'\n', 0, 1));
    Vob::MessageBox(nullptr, message, QMessageBox::Critical);
    m_nExitCode = EXIT_FAILED_START;
    return std::nullopt;
}

bool CScreenOCRApp::StartEngine(const QStringList& languages)
{
    m_pEngine = std::make_unique<Ocr::CTesseractEngine>(Ocr::LanguageData::Join(languages));
    if (Ocr::Succeeded(m_pEngine->CreateDocument(m_spEngineDocument.Out())))
        return true;
    // Where the data was looked for, TESSDATA_PREFIX included, tells what to fix.
    const QString folder = m_strLanguageFolder.isEmpty()
                               ? Res::LoadString(Res::IDS_NO_LANGUAGE_FOLDER)
                               : QDir::toNativeSeparators(m_strLanguageFolder);
    Vob::MessageBox(nullptr,
                    Res::LoadString(Res::IDP_ENGINE_MISSING) + QStringLiteral("\n\n") +
                        Res::LoadString(Res::IDS_ENGINE_SEARCHED)
                            .arg(Ocr::LanguageData::Join(languages), folder),
                    QMessageBox::Critical);
    m_nExitCode = EXIT_FAILED_START;
    return false;
}

bool CScreenOCRApp::ShowDialog(const Ocr::LanguageData::SResolved& languages)
{
    connect(&m_dlg, &QDialog::finished, this, &CScreenOCRApp::OnDialogEnded);
    // A printing later start gets its text before this start's own --print ends the dialog.
    connect(&m_dlg, &CScreenOCRDlg::ScanFinished, m_pRequests.get(),
            &CChannelRequests::OnScanFinished);
    connect(&m_dlg, &CScreenOCRDlg::ScanFinished, this, &CScreenOCRApp::OnScanFinished);
    connect(&m_dlg, &CScreenOCRDlg::ReadingLanguagesChosen, this,
            &CScreenOCRApp::OnLanguagesChosen);
    connect(&m_dlg, &CScreenOCRDlg::QuitRequested, this, &CScreenOCRApp::OnStopRequested);
    m_dlg.SetStartInTray(m_command.tray);
    m_dlg.SetReadingLanguages(m_installedLanguages, languages.inUse, m_strLanguageFolder);
    // A word broken at a line end is joined again where the reading language knows it.
    m_dlg.SetWordCheck(
        [engine = m_pEngine.get()](const QString& word) { return engine->IsKnownWord(word); });
    if (!m_dlg.Create(*m_pProfile, *m_pEngine))
        return false;
    if (!languages.missing.isEmpty() || !languages.damaged.isEmpty())
        m_dlg.SetStartHint(MissingLanguagesHint(languages, m_strLanguageFolder));
    m_pRequests->SetDialogReady();
    if (m_command.source != 0) {
        m_pRequests->SetOwnScanRunning(true);
        m_dlg.RunSource(m_command.source);
    }
    return true;
}

void CScreenOCRApp::ListenForLaterStarts()
{
    // Without the channel the program still works; later starts then find nobody.
    if (!m_pRequests->Listen(Vob::CSingleInstance::ChannelPath()))
        std::fprintf(stderr, "quillion: the command channel is not available: %s\n",
                     qPrintable(m_pRequests->ErrorString()));
}

std::optional<int> CScreenOCRApp::HandOver(Vob::CSingleInstance& guard)
{
    const QString path = Vob::CSingleInstance::ChannelPath();
    const QByteArray request =
        m_command.source != 0
            ? Vob::CCommandMessage::EncodeScan(CChannelRequests::SourceOfCommand(m_command.source),
                                               m_command.print,
                                               CChannelRequests::PrintFormatOf(m_command.format))
            : Vob::CCommandMessage::EncodeActivate(qgetenv("XDG_ACTIVATION_TOKEN"));
    // Also a plain start says why it could not bring the running one forward (one that was
    // stopped takes the connection and never answers): the user would see nothing at all.
    const bool plain = m_command.source == 0;
    // A start into the tray (at login) leaves a running Quillion where it is.
    if (plain && m_command.tray)
        return int(EXIT_DELIVERED);
    const auto failed = [&](int textId) {
        PrintLine(stderr, Res::LoadString(textId));
        return plain ? int(EXIT_FAILED_START) : int(EXIT_NO_TEXT);
    };

    Vob::CCommandClient client;
    QElapsedTimer waited;
    waited.start();
    // The first instance may still be starting, or a killed one may have left its socket.
    while (!client.Connect(path)) {
        if (guard.IsFirstInstance())
            return std::nullopt;
        if (waited.elapsed() > kHandOverTimeoutMs)
            return failed(Res::IDS_CMD_NO_ANSWER);
        QThread::msleep(25);
    }
    if (!client.Send(request))
        return failed(Res::IDS_CMD_NO_ANSWER);
    const std::optional<Vob::SMessage> answer = client.Receive(kAnswerTimeoutMs);
    if (!answer)
        return failed(Res::IDS_CMD_NO_ANSWER);
    if (answer->kind == Vob::MessageKind::Busy)
        return failed(Res::IDS_CMD_BUSY);
    if (answer->kind != Vob::MessageKind::Accepted)
        return failed(Res::IDS_CMD_NO_ANSWER);
    return m_command.print ? ReceivePrintedText(client) : int(EXIT_DELIVERED);
}

int CScreenOCRApp::ReceivePrintedText(Vob::CCommandClient& client)
{
    const std::optional<Vob::SMessage> result = client.Receive(-1);
    if (!result ||
        (result->kind != Vob::MessageKind::Text && result->kind != Vob::MessageKind::NoText)) {
        PrintLine(stderr, Res::LoadString(Res::IDS_CMD_ENDED_EARLY));
        return EXIT_NO_TEXT;
    }
    if (result->kind == Vob::MessageKind::NoText)
        return EXIT_NO_TEXT;
    return DeliverText(QString::fromUtf8(result->payload));
}

void CScreenOCRApp::OnScanFinished(const QString& text)
{
    if (!m_pRequests->OwnScanRunning())
        return;
    m_pRequests->SetOwnScanRunning(false);
    if (m_command.print) {
        // A script's one-off scan: the text goes to standard output and the program ends
        // like a normal exit (the clipboard is still handed on).
        m_nExitCode = text.isEmpty() ? int(EXIT_NO_TEXT)
                                     : DeliverText(CChannelRequests::PrintedText(
                                           text, CChannelRequests::PrintFormatOf(m_command.format),
                                           m_dlg.LastReading()));
        m_dlg.done(QDialog::Rejected);
    }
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
    m_pRequests->StopListening();
    // Without a clipboard manager X11 would drop the last recognised text with this process.
    Platform::CClipboardKeeper().KeepAfterExit();
    m_spEngineDocument.Reset();
    return m_nExitCode;
}

int CScreenOCRApp::Run()
{
    if (InitInstance())
        exec();
    return ExitInstance();
}
