#include "vob/TempFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>

#include <stdlib.h>
#include <unistd.h>

namespace Vob {

namespace {

bool IsOurPrivateFolder(const QByteArray& path)
{
    struct stat info = {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString TempParent()
{
    QString folder = QDir::tempPath();
    // Qt resolves the folder and answers nothing when TMPDIR names a missing one.
    if (folder.isEmpty())
        folder = QDir::cleanPath(qEnvironmentVariable("TMPDIR"));
    return folder;
}

/// True when path names the very file open as fd.
bool IsSameFile(int fd, const QByteArray& path)
{
    struct stat open = {}, named = {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

QString PrivateTempFolder(QString* error)
{
    const QString parent = TempParent();
    const QString folder = parent + QStringLiteral("/quillion-%1").arg(::geteuid());
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = qt_error_string(errno);
        return {};
    }
    // Somebody else's folder, a link or an open one would let others see or swap our files.
    if (!IsOurPrivateFolder(native)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder),
                                                  qt_error_string(EPERM));
        return {};
    }
    return folder;
}

void ClearPrivateTempFolder()
{
    const QString folder = PrivateTempFolder();
    if (folder.isEmpty())
        return;
    // What a killed run left behind; only our own pictures, in our own folder, and none that
    // another Quillion of this user (another session) holds locked because it reads it now.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("SC??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsSameFile(fd, path))
            ::unlink(path.constData());
        ::close(fd);
    }
}

CTempFile::~CTempFile()
{
    if (!m_baPath.isEmpty())
        ::unlink(m_baPath.constData());
    Close();
}

bool CTempFile::Create(QString* folder, QString* reason)
{
    const QString privateFolder = PrivateTempFolder(reason);
    if (privateFolder.isEmpty()) {
        *folder = TempParent();
        return false;
    }
    // The file stays locked while it lives: a Quillion starting up clears only unlocked ones.
    // One that clears it between its making and its lock costs another try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QByteArray pattern = QFile::encodeName(privateFolder + QStringLiteral("/SCXXXXXX"));
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            *folder = privateFolder;
            *reason = qt_error_string(errno);
            return false;
        }
        if (::flock(fd, LOCK_EX) == 0 && IsSameFile(fd, pattern)) {
            m_fd = fd;
            m_baPath = pattern;
            m_strPath = QFile::decodeName(pattern);
            return true;
        }
        ::close(fd);
    }
    *folder = privateFolder;
    *reason = qt_error_string(EBUSY);
    return false;
}

bool CTempFile::Remove(QString* reason)
{
    // Removed while still locked, so that nobody else removes it first.
    const QByteArray path = std::exchange(m_baPath, QByteArray());
    const bool removed = path.isEmpty() || ::unlink(path.constData()) == 0;
    if (!removed)
        *reason = qt_error_string(errno);
    Close();
    return removed;
}

void CTempFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace Vob
