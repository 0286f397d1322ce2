#include "app/ScreenOCRApp.h"

#include "engine/LanguageCheck.h"
#include "engine/LanguageData.h"
#include "engine/TesseractEngine.h"
#include "platform/ClipboardKeeper.h"
#include "vob/CommandChannel.h"
#include "vob/MessageBox.h"
#include "vob/Profile.h"
#include "vob/SingleInstance.h"
#include "vob/TempFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

Vob::PrintFormat PrintFormatOf(const QString& name)
{
    EOutputFormat format = EOutputFormat::Text;
    OutputFormatFromName(name, &format);
    switch (format) {
    case EOutputFormat::Tsv:
        return Vob::PrintFormat::Tsv;
    case EOutputFormat::Json:
        return Vob::PrintFormat::Json;
    case EOutputFormat::Text:
        break;
    }
    return Vob::PrintFormat::Text;
}

Vob::ScanSource SourceOfCommand(int commandId)
{
    switch (commandId) {
    case Res::ID_SOURCE_FOREGROUND:
        return Vob::ScanSource::Window;
    case Res::ID_SOURCE_CLIPBOARD:
        return Vob::ScanSource::Clipboard;
    default:
        return Vob::ScanSource::Region;
    }
}

int CommandOfSource(Vob::ScanSource source)
{
    switch (source) {
    case Vob::ScanSource::Window:
        return Res::ID_SOURCE_FOREGROUND;
    case Vob::ScanSource::Clipboard:
        return Res::ID_SOURCE_CLIPBOARD;
    case Vob::ScanSource::Region:
        break;
    }
    return Res::ID_SOURCE_REGION;
}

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

CScreenOCRApp::CScreenOCRApp(int& argc, char** argv, const SCommandLine& command)
    : QApplication(argc, argv), m_command(command),
      m_language(Res::ChooseLanguage(QLocale::system()))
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

namespace {

int g_signalPipe[2] = {-1, -1};

void OnStopSignal(int)
{
    // Only what is safe in a signal handler: one byte for the event loop to find.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

void CScreenOCRApp::WatchStopSignals()
{
    // Logout, kill and a terminal's Ctrl+C end Quillion like a normal exit: the window's
    // position is saved, the text handed on, the temporary picture removed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        OnStopRequested();
    });
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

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
    if (m_bDialogReady && m_dlg.isVisible())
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
    QString lockError;
    const Vob::CSingleInstance::EState state = s_singleInstance.Check(&lockError);
    if (state == Vob::CSingleInstance::EState::Unavailable) {
        // Not a sign of another Quillion: say so and run without the guard.
        std::fprintf(
            stderr, "quillion: the single-instance lock cannot be used (%s); starting without it\n",
            qPrintable(lockError));
    } else if (state == Vob::CSingleInstance::EState::Running) {
        // Before anything is loaded or read: hand over to the running instance.
        if (const std::optional<int> exitCode = HandOver(s_singleInstance)) {
            m_nExitCode = *exitCode;
            return false;
        }
    }
    WatchStopSignals();
    // Pictures a killed run left in our temporary folder; another running Quillion would
    // have taken the start above.
    if (state == Vob::CSingleInstance::EState::First)
        Vob::ClearPrivateTempFolder();
    // A command that cannot run says so in its exit code.
    m_nExitCode = m_command.print ? EXIT_NO_TEXT : EXIT_DELIVERED;
    // At once, so that later starts find us even while a start-up message is shown.
    if (state != Vob::CSingleInstance::EState::Unavailable)
        ListenForLaterStarts();

    if (!QImageWriter::supportedMimeTypes().contains("image/tiff")) {
        Vob::MessageBox(nullptr, Res::LoadString(Res::IDP_IMAGE_LIBRARY_FAILED),
                        QMessageBox::Warning);
        // A start that could not be made is no success, also for whoever started us.
        m_nExitCode = EXIT_FAILED_START;
        return false;
    }

    // The settings come before the engine: the start-up check loads the languages chosen.
    m_pProfile = std::make_unique<Vob::CProfile>(organizationName(), applicationName());
    m_strLanguageFolder = Ocr::LanguageData::Folder();
    m_installedLanguages = Ocr::LanguageData::Installed(m_strLanguageFolder);
    // Each data file in use has been seen to load (a damaged one would abort the program).
    const Ocr::LanguageData::SResolved languages = Ocr::LanguageData::Resolve(
        m_pProfile->GetProfileString(QStringLiteral("Settings"), QStringLiteral("Languages")),
        m_installedLanguages, QLocale::system(),
        [this](const QStringList& inUse) { return DamagedLanguages(inUse); });
    if (languages.inUse.isEmpty()) {
        const QString message = Res::LoadString(Res::IDS_LANGUAGE_DAMAGED_START)
                                    .arg(DamagedFiles(languages.damaged, m_strLanguageFolder),
                                         DamagedPackages(languages.damaged));
        // Also for a script that started us: its terminal or log says what to reinstall.
        PrintLine(stderr, QStringLiteral("quillion: ") + message.section(u'\n', 0, 1));
        Vob::MessageBox(nullptr, message, QMessageBox::Critical);
        m_nExitCode = EXIT_FAILED_START;
        return false;
    }

    m_pEngine = std::make_unique<Ocr::CTesseractEngine>(Ocr::LanguageData::Join(languages.inUse));
    if (Ocr::Failed(m_pEngine->CreateDocument(m_spEngineDocument.Out()))) {
        // Where the data was looked for, TESSDATA_PREFIX included, tells what to fix.
        const QString folder = m_strLanguageFolder.isEmpty()
                                   ? Res::LoadString(Res::IDS_NO_LANGUAGE_FOLDER)
                                   : QDir::toNativeSeparators(m_strLanguageFolder);
        Vob::MessageBox(nullptr,
                        Res::LoadString(Res::IDP_ENGINE_MISSING) + QStringLiteral("\n\n") +
                            Res::LoadString(Res::IDS_ENGINE_SEARCHED)
                                .arg(Ocr::LanguageData::Join(languages.inUse), folder),
                        QMessageBox::Critical);
        m_nExitCode = EXIT_FAILED_START;
        return false;
    }

    connect(&m_dlg, &QDialog::finished, this, &CScreenOCRApp::OnDialogEnded);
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
    m_bDialogReady = true;
    if (m_command.source != 0) {
        m_bOwnScanRunning = true;
        m_dlg.RunSource(m_command.source);
    }
    return true;
}

void CScreenOCRApp::ListenForLaterStarts()
{
    m_pServer = std::make_unique<Vob::CCommandServer>();
    connect(m_pServer.get(), &Vob::CCommandServer::RequestReceived, this,
            &CScreenOCRApp::OnRequest);
    // Without the channel the program still works; later starts then find nobody.
    if (!m_pServer->Listen(Vob::CSingleInstance::ChannelPath()))
        std::fprintf(stderr, "quillion: the command channel is not available: %s\n",
                     qPrintable(m_pServer->ErrorString()));
}

std::optional<int> CScreenOCRApp::HandOver(Vob::CSingleInstance& guard)
{
    const QString path = Vob::CSingleInstance::ChannelPath();
    const QByteArray request =
        m_command.source != 0
            ? Vob::CCommandMessage::EncodeScan(SourceOfCommand(m_command.source), m_command.print,
                                               PrintFormatOf(m_command.format))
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
    if (!m_command.print)
        return int(EXIT_DELIVERED);

    const std::optional<Vob::SMessage> result = client.Receive(-1);
    if (!result ||
        (result->kind != Vob::MessageKind::Text && result->kind != Vob::MessageKind::NoText)) {
        PrintLine(stderr, Res::LoadString(Res::IDS_CMD_ENDED_EARLY));
        return int(EXIT_NO_TEXT);
    }
    if (result->kind == Vob::MessageKind::NoText)
        return int(EXIT_NO_TEXT);
    return DeliverText(QString::fromUtf8(result->payload));
}

void CScreenOCRApp::OnRequest(const Vob::SRequest& request, Vob::CCommandConnection* connection)
{
    if (request.kind == Vob::MessageKind::Activate) {
        // Never busy: bringing forward is what a plain second start has always done, also
        // over an open dialog or a start-up message.
        m_dlg.BringToFront(request.activationToken);
        connection->Answer(Vob::MessageKind::Accepted);
        connection->Close();
        return;
    }
    // Requests are not queued: a modal loop may last as long as the user likes.
    if (!m_bDialogReady || m_bOwnScanRunning || m_dlg.IsBusy()) {
        connection->Answer(Vob::MessageKind::Busy);
        connection->Close();
        return;
    }
    connection->Answer(Vob::MessageKind::Accepted);
    if (request.print) {
        m_pPrintConnection = connection;
        m_ePrintFormat = request.format;
    } else
        connection->Close();
    m_dlg.RunSource(CommandOfSource(request.source));
}

QString CScreenOCRApp::PrintedText(const QString& text, Vob::PrintFormat format) const
{
    if (text.isEmpty())
        return text;
    switch (format) {
    case Vob::PrintFormat::Tsv:
        // Without the line end of the last row: the printer adds one.
        return QString::fromUtf8(TsvHeader() + TsvRows(m_dlg.LastReading())).chopped(1);
    case Vob::PrintFormat::Json: {
        const QJsonObject page = PageJson(m_dlg.LastReading());
        return QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("pages"), QJsonArray{page}}})
                .toJson(QJsonDocument::Compact));
    }
    case Vob::PrintFormat::Text:
        break;
    }
    return text;
}

void CScreenOCRApp::OnScanFinished(const QString& text)
{
    if (m_pPrintConnection) {
        if (text.isEmpty())
            m_pPrintConnection->Answer(Vob::MessageKind::NoText);
        else
            m_pPrintConnection->Answer(Vob::MessageKind::Text,
                                       PrintedText(text, m_ePrintFormat).toUtf8());
        m_pPrintConnection->Close();
        m_pPrintConnection = nullptr;
    }
    if (!m_bOwnScanRunning)
        return;
    m_bOwnScanRunning = false;
    if (m_command.print) {
        // A script's one-off scan: the text goes to standard output and the program ends
        // like a normal exit (the clipboard is still handed on).
        m_nExitCode = text.isEmpty()
                          ? int(EXIT_NO_TEXT)
                          : DeliverText(PrintedText(text, PrintFormatOf(m_command.format)));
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
    // Later starts from here on find nobody and wait for the next first instance.
    m_pServer.reset();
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
