#include "vob/TempFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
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
    // What a killed run left behind; only our own pictures, in our own folder.
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("SC??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        ::unlink(QFile::encodeName(folder + u'/' + name).constData());
}

CTempFile::~CTempFile()
{
    Close();
    if (!m_baPath.isEmpty())
        ::unlink(m_baPath.constData());
}

bool CTempFile::Create(QString* folder, QString* reason)
{
    const QString privateFolder = PrivateTempFolder(reason);
    if (privateFolder.isEmpty()) {
        *folder = TempParent();
        return false;
    }
    QByteArray pattern = QFile::encodeName(privateFolder + QStringLiteral("/SCXXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        *folder = privateFolder;
        *reason = qt_error_string(errno);
        return false;
    }
    m_fd = fd;
    m_baPath = pattern;
    m_strPath = QFile::decodeName(pattern);
    return true;
}

bool CTempFile::Remove(QString* reason)
{
    Close();
    const QByteArray path = std::exchange(m_baPath, QByteArray());
    if (!path.isEmpty() && ::unlink(path.constData()) != 0) {
        *reason = qt_error_string(errno);
        return false;
    }
    return true;
}

void CTempFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace Vob
