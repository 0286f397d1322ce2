#include "engine/LanguageCheck.h"

#include <tesseract/baseapi.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace Ocr {

namespace {

// Loading the largest models takes a few seconds on a slow disk; a child that takes much
// longer hangs, and the file would hang the program the same way.
constexpr auto kChildTimeout = std::chrono::seconds(30);

/// Size and time of change (nanoseconds) of a file, following links; false when it is not
/// there.
bool StatFile(const QString& path, qint64* size, qint64* modified)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    *size = qint64(info.st_size);
    *modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return true;
}

} // namespace

CLanguageCheck::CLanguageCheck(QString cacheFile) : m_strCacheFile(std::move(cacheFile)) {}

QString CLanguageCheck::DataFile(const QString& folder, const QString& language)
{
    return QDir(folder).filePath(language + QStringLiteral(".traineddata"));
}

CLanguageCheck::EVerdict CLanguageCheck::LoadsInChild(const QString& folder,
                                                      const QString& language)
{
    // Everything the child needs is made before the fork: after it, only the load itself.
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray name = language.toUtf8();
    const pid_t child = ::fork();
    if (child < 0)
        return EVerdict::Unchecked;
    if (child == 0) {
        // Tesseract's complaints about the file and the abort are the verdict, not news
        // for the terminal; and an abort leaves no core file behind.
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        const struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(SIGABRT, SIG_DFL);
        tesseract::TessBaseAPI api;
        const int result = api.Init(path.constData(), name.constData(), tesseract::OEM_LSTM_ONLY);
        // Without the parent's exit handlers: they belong to the parent.
        ::_exit(result == 0 ? 0 : 1);
    }
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeout;
    int status = 0;
    for (;;) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child)
            break;
        if (ended < 0 && errno != EINTR)
            return EVerdict::Unchecked;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return EVerdict::TimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? EVerdict::Loads : EVerdict::Fails;
}

QStringList CLanguageCheck::Damaged(const QString& folder, const QStringList& languages)
{
    QStringList damaged;
    if (folder.isEmpty())
        return damaged;
    ReadCache();
    bool changed = false;
    for (const QString& language : languages) {
        const QString file = QFileInfo(DataFile(folder, language)).canonicalFilePath();
        SVerdict now;
        if (file.isEmpty() || !StatFile(file, &now.size, &now.modified))
            continue;
        const auto known = m_verdicts.constFind(file);
        if (known != m_verdicts.constEnd() && known->size == now.size &&
            known->modified == now.modified) {
            if (!known->loads)
                damaged.append(language);
            continue;
        }
        ++m_nChildRuns;
        const EVerdict verdict = LoadsInChild(folder, language);
        if (verdict == EVerdict::TimedOut)
            damaged.append(language);
        if (verdict != EVerdict::Loads && verdict != EVerdict::Fails)
            continue;
        now.loads = verdict == EVerdict::Loads;
        m_verdicts.insert(file, now);
        changed = true;
        if (!now.loads)
            damaged.append(language);
    }
    if (changed)
        WriteCache();
    return damaged;
}

void CLanguageCheck::ReadCache()
{
    if (m_bCacheRead || m_strCacheFile.isEmpty())
        return;
    m_bCacheRead = true;
    QFile file(m_strCacheFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // "1 <size> <time of change> <path>" a line; a line that is not that is left out, and
    // its file is tried again.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const QStringList parts = line.split(u' ');
        if (parts.size() < 4)
            continue;
        bool okLoads = false, okSize = false, okTime = false;
        SVerdict verdict;
        const int loads = parts[0].toInt(&okLoads);
        verdict.size = parts[1].toLongLong(&okSize);
        verdict.modified = parts[2].toLongLong(&okTime);
        verdict.loads = loads == 1;
        if (!okLoads || !okSize || !okTime || (loads != 0 && loads != 1))
            continue;
        m_verdicts.insert(line.section(u' ', 3), verdict);
    }
}

void CLanguageCheck::WriteCache() const
{
    if (m_strCacheFile.isEmpty())
        return;
    // Without the cache every start checks again: slower, never wrong.
    QDir().mkpath(QFileInfo(m_strCacheFile).absolutePath());
    QSaveFile file(m_strCacheFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (auto it = m_verdicts.cbegin(); it != m_verdicts.cend(); ++it)
        file.write(QStringLiteral("%1 %2 %3 %4\n")
                       .arg(it->loads ? 1 : 0)
                       .arg(it->size)
                       .arg(it->modified)
                       .arg(it.key())
                       .toUtf8());
    file.commit();
}

} // namespace Ocr
