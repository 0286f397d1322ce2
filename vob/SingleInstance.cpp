#include "vob/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vob {

namespace {

/// The folder must be ours alone: anyone else able to write there could hold our lock.
bool IsPrivateFolder(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString RuntimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty()) {
        if (!QFileInfo::exists(xdg))
            ::mkdir(QFile::encodeName(xdg).constData(), 0700);
        if (IsPrivateFolder(xdg))
            return xdg;
    }
    // Qt creates this one (/tmp/runtime-<user>) with mode 0700 when it is missing.
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!fallback.isEmpty() && IsPrivateFolder(fallback))
        return fallback;
    return {};
}

QString PathInRuntimeFolder(const QString& fileName)
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + fileName;
}

QString ProgramFilePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

int OpenFile(const QString& path, int flags)
{
    if (path.isEmpty())
        return -1;
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void CloseFile(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int Lock(int fd, int operation)
{
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

CSingleInstance::CSingleInstance() = default;

CSingleInstance::~CSingleInstance()
{
    CloseFile(m_fdLock);
}

QString CSingleInstance::GetObjectName()
{
    // Only the file name counts: copies in other folders share the guard, and nothing of
    // the folder can reach the names of our files.
    return QStringLiteral("Vob::CSingleInstance::") + QFileInfo(ProgramFilePath()).fileName();
}

QString CSingleInstance::LockFilePath()
{
    // "::Mutex" as in every earlier version: a newer start must find an older one's lock.
    return PathInRuntimeFolder(GetObjectName() + QStringLiteral("::Mutex"));
}

QString CSingleInstance::ChannelPath()
{
    return PathInRuntimeFolder(GetObjectName() + QStringLiteral("::Channel"));
}

CSingleInstance::EState CSingleInstance::Check(QString* error)
{
    CloseFile(m_fdLock);
    const QString path = LockFilePath();
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no private runtime folder (XDG_RUNTIME_DIR)");
        return EState::Unavailable;
    }
    m_fdLock = OpenFile(path, O_RDWR | O_CREAT);
    if (m_fdLock < 0) {
        if (error)
            *error = path + QStringLiteral(": ") + qt_error_string(errno);
        return EState::Unavailable;
    }
    if (Lock(m_fdLock, LOCK_EX | LOCK_NB) == 0)
        return EState::First;
    // Only a lock that another process holds means that Quillion runs.
    const int reason = errno;
    if (reason == EWOULDBLOCK)
        return EState::Running;
    if (error)
        *error = path + QStringLiteral(": ") + qt_error_string(reason);
    CloseFile(m_fdLock);
    return EState::Unavailable;
}

} // namespace Vob
