#include "app/FileCommand.h"

#include "engine/Cores.h"
#include "engine/LanguageData.h"
#include "engine/TesseractEngine.h"
#include "recognition/Exceptions.h"
#include "recognition/FileInput.h"
#include "recognition/Reading.h"
#include "recognition/ShapedText.h"
#include "recognition/WordFormats.h"
#include "res/Texts.h"
#include "vob/Profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLocale>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Pages read at once, each by an engine of its own: a 300 dpi page takes a hundred and more
// megabytes while it is read, so more at once would pass what one large picture may take.
// The cores left over read each page's lines in bands.
constexpr int kMaxPagesAtOnce = 2;
// Progress is shown once a run has taken this long.
constexpr qint64 kProgressAfterMs = 3000;
// Width of the progress bar on a terminal, in characters.
constexpr int kBarWidth = 30;

void Write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

void Say(const QString& name, const QString& text)
{
    Write(stderr, (QStringLiteral("quillion: ") + (name.isEmpty() ? QString() : name + u": ") +
                   text + u'\n')
                      .toUtf8());
    std::fflush(stderr);
}

/// One input as the run reads it.
struct SInput
{
    /// What headers and messages call it.
    QString name;
    std::unique_ptr<CInputFile> file;
    int pages = 0;
    int pagesDone = 0;
    bool anyText = false;
};

/// One page to read and, once read, what came of it.
struct SJob
{
    qsizetype input = 0;
    int page = 0;
    bool done = false;
    QString error;
    SPageWords result;
};

/// The reading languages of the run: those given, each of them installed, or else the
/// settings' own as Quillion resolves them. Empty with the message when one is missing.
QString RunLanguages(const QString& given, QString* error)
{
    const QString folder = Ocr::LanguageData::Folder();
    const QStringList installed = Ocr::LanguageData::Installed(folder);
    if (given.isEmpty()) {
        const Vob::CProfile profile(QCoreApplication::organizationName(),
                                    QCoreApplication::applicationName());
        const QString stored =
            profile.GetProfileString(QStringLiteral("Settings"), QStringLiteral("Languages"));
        return Ocr::LanguageData::Join(
            Ocr::LanguageData::Resolve(stored, installed, QLocale::system()).inUse);
    }
    const QStringList languages = Ocr::LanguageData::Split(given);
    for (const QString& language : languages) {
        if (!Ocr::LanguageData::IsValidName(language) || !installed.contains(language)) {
            *error = Res::LoadString(Res::IDS_CMD_LANG_MISSING)
                         .arg(language, Ocr::LanguageData::PackageOf(language),
                              installed.join(QStringLiteral(", ")));
            return {};
        }
    }
    if (languages.isEmpty())
        *error = Res::LoadString(Res::IDS_CMD_LANG_MISSING)
                     .arg(given, QString(), installed.join(QStringLiteral(", ")));
    return Ocr::LanguageData::Join(languages);
}

ELineBreaks RunLineBreaks(const QString& given)
{
    if (!given.isEmpty())
        return LineBreaksFromSetting(given);
    const Vob::CProfile profile(QCoreApplication::organizationName(),
                                QCoreApplication::applicationName());
    return LineBreaksFromSetting(
        profile.GetProfileString(QStringLiteral("Settings"), QStringLiteral("LineBreaks")));
}

/// Reads one page as a selection is read; the text as it would go to the clipboard.
void ReadPage(Ocr::CTesseractEngine& engine, QImage picture, ELineBreaks lineBreaks, bool wantWords,
              SJob* job)
{
    job->result.size = picture.size();
    try {
        SPictureReading read = ReadPicture(engine, std::move(picture), false, wantWords);
        QStringList codes;
        for (const Ocr::SCode& code : read.codes)
            codes.append(code.text);
        job->result.text =
            ShapeText(read.strText, {}, codes, lineBreaks, [&engine](const QString& word) {
                return engine.IsKnownWord(word);
            }).text;
        job->result.readText = std::move(read.strText);
        job->result.words = std::move(read.words);
        job->result.codes = std::move(read.codes);
    } catch (const CEngineException& e) {
        // A failed recognition is a page without text, as a selection without any.
        if (e.Code() != Ocr::E_FAIL)
            job->error = Res::LoadString(Res::IDS_FILE_READ_FAILED)
                             .arg(QStringLiteral("0x%1").arg(qulonglong(quint32(e.Code())), 8, 16,
                                                             QChar(u'0')));
    } catch (const CPlatformException& e) {
        job->error = Res::LoadString(Res::IDS_FILE_READ_FAILED).arg(e.Message());
    } catch (const std::bad_alloc&) {
        job->error =
            Res::LoadString(Res::IDS_FILE_READ_FAILED).arg(Res::LoadString(Res::IDS_OUT_OF_MEMORY));
    } catch (const std::exception& e) {
        job->error =
            Res::LoadString(Res::IDS_FILE_READ_FAILED).arg(QString::fromLocal8Bit(e.what()));
    }
}

/// The run's progress on standard error: a bar on a terminal, else a line per input.
class CProgress
{
public:
    explicit CProgress(int pages) : m_nPages(pages), m_bTerminal(::isatty(STDERR_FILENO) == 1)
    {
        m_timer.start();
    }
    ~CProgress()
    {
        if (m_bBarShown)
            Write(stderr, "\n");
    }
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    void PageDone(const SInput& input, int inputs)
    {
        ++m_nDone;
        if (m_timer.elapsed() < kProgressAfterMs)
            return;
        if (m_bTerminal) {
            const int filled = m_nPages > 0 ? kBarWidth * m_nDone / m_nPages : kBarWidth;
            const QString bar =
                QStringLiteral("\r[") + QString(filled, u'#') + QString(kBarWidth - filled, u' ') +
                QStringLiteral("] ") +
                Res::LoadString(Res::IDS_CMD_FILE_PROGRESS).arg(m_nDone).arg(m_nPages);
            Write(stderr, bar.toUtf8());
            std::fflush(stderr);
            m_bBarShown = true;
        } else if (inputs > 1 && input.pagesDone == input.pages) {
            Say(QString(),
                Res::LoadString(Res::IDS_CMD_FILE_DONE).arg(m_nDone).arg(m_nPages).arg(input.name));
        }
    }
    /// A message on standard error goes on a line of its own, not into the bar.
    void BeforeMessage()
    {
        if (m_bBarShown)
            Write(stderr, "\n");
        m_bBarShown = false;
    }

private:
    const int m_nPages;
    const bool m_bTerminal;
    QElapsedTimer m_timer;
    int m_nDone = 0;
    bool m_bBarShown = false;
};

/// Every input opened first, so that each one that cannot be read is named at once; those
/// are left out and make the exit code EXIT_USAGE.
std::vector<SInput> OpenInputs(const QStringList& files, int* exitCode)
{
    std::vector<SInput> inputs;
    QString error;
    for (const QString& path : files) {
        SInput input;
        input.name = path == QStringLiteral("-") ? QStringLiteral("standard input") : path;
        input.file = std::make_unique<CInputFile>();
        if (!input.file->Open(path, &error)) {
            Say(input.name, error);
            *exitCode = EXIT_USAGE;
            continue;
        }
        input.pages = input.file->PageCount();
        inputs.push_back(std::move(input));
    }
    return inputs;
}

/// Every page of every input, in order.
std::vector<SJob> PageJobs(const std::vector<SInput>& inputs)
{
    std::vector<SJob> jobs;
    for (qsizetype i = 0; i < qsizetype(inputs.size()); ++i) {
        for (int page = 0; page < inputs.at(size_t(i)).pages; ++page)
            jobs.push_back(SJob{i, page, false, {}, {}});
    }
    return jobs;
}

/// One engine for each page read at once, each loaded before any page is read, so that a
/// language that cannot load ends the run before it has begun. None, once said, when one
/// does not load.
std::vector<std::unique_ptr<Ocr::CTesseractEngine>> LoadEngines(const QString& languages,
                                                                int workers, int cores)
{
    std::vector<std::unique_ptr<Ocr::CTesseractEngine>> engines;
    for (int i = 0; i < workers; ++i) {
        auto engine = std::make_unique<Ocr::CTesseractEngine>(languages);
        engine->SetInstances(std::max(1, cores / workers));
        // Tesseract's own notes ("Detected 12 diacritics") would go between the messages.
        engine->SetVariables({{QByteArrayLiteral("debug_file"), QByteArrayLiteral("/dev/null")}});
        Ocr::IDocument* probe = nullptr;
        if (Ocr::Failed(engine->CreateDocument(&probe))) {
            const QString folder = Ocr::LanguageData::Folder();
            Say(QString(),
                Res::LoadString(Res::IDS_CMD_ENGINE_FAILED)
                    .arg(languages, folder.isEmpty() ? Res::LoadString(Res::IDS_NO_LANGUAGE_FOLDER)
                                                     : QDir::toNativeSeparators(folder)));
            return {};
        }
        probe->Release();
        engines.push_back(std::move(engine));
    }
    return engines;
}

/// Reads the jobs' pages on threads of their own, one for each engine, taking the jobs in
/// order; the threads are joined when it goes.
class CPageReaders
{
public:
    CPageReaders(std::vector<SJob>& jobs, const std::vector<SInput>& inputs, ELineBreaks lineBreaks,
                 bool wantWords)
        : m_jobs(jobs), m_inputs(inputs), m_eLineBreaks(lineBreaks), m_bWantWords(wantWords)
    {
    }
    ~CPageReaders()
    {
        for (std::thread& thread : m_threads)
            thread.join();
    }
    CPageReaders(const CPageReaders&) = delete;
    CPageReaders& operator=(const CPageReaders&) = delete;

    void Start(const std::vector<std::unique_ptr<Ocr::CTesseractEngine>>& engines)
    {
        for (const std::unique_ptr<Ocr::CTesseractEngine>& engine : engines)
            m_threads.emplace_back([this, engine = engine.get()] { Work(*engine); });
    }
    /// Returns once the job's page has been read.
    void WaitFor(const SJob& job)
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [&job] { return job.done; });
    }

private:
    void Work(Ocr::CTesseractEngine& engine)
    {
        for (;;) {
            SJob* job = nullptr;
            CInputFile* file = nullptr;
            {
                std::lock_guard lock(m_mutex);
                if (m_nNext >= m_jobs.size())
                    return;
                job = &m_jobs.at(m_nNext++);
                file = m_inputs.at(size_t(job->input)).file.get();
            }
            QString pageError;
            QImage picture = file->Page(job->page, &pageError);
            if (picture.isNull())
                job->error = pageError;
            else
                ReadPage(engine, std::move(picture), m_eLineBreaks, m_bWantWords, job);
            {
                std::lock_guard lock(m_mutex);
                job->done = true;
            }
            m_finished.notify_all();
        }
    }

    std::vector<SJob>& m_jobs;
    const std::vector<SInput>& m_inputs;
    const ELineBreaks m_eLineBreaks;
    const bool m_bWantWords;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::size_t m_nNext = 0; // guarded by m_mutex
    std::vector<std::thread> m_threads;
};

/// The pages' results on standard output in the format asked for: text with a header for
/// each page as head(1) parts the files it shows, TSV rows under one header, or one JSON
/// document.
class CPageWriter
{
public:
    CPageWriter(EOutputFormat format, bool headers) : m_eFormat(format), m_bHeaders(headers)
    {
        if (m_eFormat == EOutputFormat::Tsv)
            Write(stdout, TsvHeader());
        else if (m_eFormat == EOutputFormat::Json)
            Write(stdout, "{\"pages\": [\n");
    }
    void WritePage(const QString& name, const SPageWords& page)
    {
        QByteArray out;
        if (m_eFormat == EOutputFormat::Json) {
            out = (m_bFirst ? QByteArray() : QByteArrayLiteral(",\n")) +
                  QJsonDocument(PageJson(page)).toJson(QJsonDocument::Compact);
        } else {
            if (m_bHeaders)
                out = (m_bFirst ? QByteArray() : QByteArrayLiteral("\n")) +
                      (QStringLiteral("==> ") + name + QStringLiteral(" <==\n")).toUtf8();
            if (m_eFormat == EOutputFormat::Tsv)
                out += TsvRows(page);
            else if (!page.text.isEmpty())
                out += page.text.toUtf8() + '\n';
        }
        Write(stdout, out);
        std::fflush(stdout);
        m_bFirst = false;
    }
    void Finish()
    {
        if (m_eFormat == EOutputFormat::Json)
            Write(stdout, "\n]}\n");
        std::fflush(stdout);
    }

private:
    const EOutputFormat m_eFormat;
    const bool m_bHeaders;
    bool m_bFirst = true;
};

/// The results in the order of the inputs, each as soon as those before it have gone; the
/// exit code, starting from the one the inputs' opening left.
int DeliverPages(std::vector<SJob>& jobs, std::vector<SInput>& inputs, CPageReaders& readers,
                 CPageWriter& writer, int exitCode)
{
    CProgress progress(int(jobs.size()));
    for (SJob& job : jobs) {
        readers.WaitFor(job);
        SInput& input = inputs.at(size_t(job.input));
        ++input.pagesDone;
        const QString name =
            input.pages > 1 ? input.name + u'#' + QString::number(job.page + 1) : input.name;
        if (!job.error.isEmpty()) {
            progress.BeforeMessage();
            Say(name, job.error);
            exitCode = EXIT_USAGE;
        } else {
            job.result.name = input.name;
            job.result.page = job.page + 1;
            input.anyText = input.anyText || !job.result.text.isEmpty();
            writer.WritePage(name, job.result);
        }
        // The page's picture and words are not needed any more.
        job.result = SPageWords{};
        if (input.pagesDone == input.pages && !input.anyText && exitCode == EXIT_DELIVERED)
            exitCode = EXIT_NO_TEXT;
        progress.PageDone(input, int(inputs.size()));
    }
    return exitCode;
}

} // namespace

int RunFileCommand(const SCommandLine& command, int& argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brantwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillion"));
    Res::InstallLanguage(app, Res::ChooseLanguage(QLocale::system()));

    EOutputFormat format = EOutputFormat::Text;
    OutputFormatFromName(command.format, &format);
    QString error;
    const QString languages = RunLanguages(command.languages, &error);
    if (languages.isEmpty()) {
        Say(QString(), error);
        return EXIT_USAGE;
    }
    const ELineBreaks lineBreaks = RunLineBreaks(command.lineBreaks);

    int exitCode = EXIT_DELIVERED;
    std::vector<SInput> inputs = OpenInputs(command.files, &exitCode);
    std::vector<SJob> jobs = PageJobs(inputs);
    if (jobs.empty()) {
        // A script that reads the JSON still gets a document to read.
        if (format == EOutputFormat::Json)
            Write(stdout, "{\"pages\": [\n]}\n");
        return exitCode;
    }
    const int cores = Ocr::UsableCores();
    const int workers = std::min({cores, kMaxPagesAtOnce, int(jobs.size())});
    const std::vector<std::unique_ptr<Ocr::CTesseractEngine>> engines =
        LoadEngines(languages, workers, cores);
    if (engines.empty())
        return EXIT_USAGE;

    // Declared after the engines, so that its threads are joined before they go.
    CPageReaders readers(jobs, inputs, lineBreaks, format != EOutputFormat::Text);
    readers.Start(engines);
    CPageWriter writer(format, command.files.size() > 1 || jobs.size() > 1);
    exitCode = DeliverPages(jobs, inputs, readers, writer, exitCode);
    writer.Finish();
    return exitCode;
}
