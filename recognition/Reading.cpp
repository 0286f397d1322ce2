#include "recognition/Reading.h"

#include "engine/CodeReader.h"
#include "recognition/Adapter.h"
#include "recognition/Exceptions.h"
#include "res/Texts.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPainter>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <stdlib.h>
#include <unistd.h>

namespace {

QString TempParent()
{
    QString folder = QDir::tempPath();
    // Qt resolves the folder and answers nothing when TMPDIR names a missing one.
    if (folder.isEmpty())
        folder = QDir::cleanPath(qEnvironmentVariable("TMPDIR"));
    return folder;
}

bool IsOurPrivateFolder(const QByteArray& path)
{
    struct stat info = {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

/// True when path names the very file open as fd.
bool IsSameFile(int fd, const QByteArray& path)
{
    struct stat open = {}, named = {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

/// A new, empty file of the run's own ("SC" and six random characters, mode 0600) in the
/// temporary folder; it goes with the guard unless Remove() took it away before. The file
/// stays locked while it lives: another Quillion starting up clears only unlocked ones.
class CTempFile
{
public:
    CTempFile()
    {
        QString reason;
        const QString folder = PrivateTempFolder(&reason);
        if (folder.isEmpty())
            throw CPlatformException(Res::LoadString(Res::IDS_TEMP_FOLDER_FAILED)
                                         .arg(QDir::toNativeSeparators(TempParent()), reason));
        // A start-up may clear the file between its making and its lock; then another.
        for (int attempt = 0; attempt < 3 && m_fd < 0; ++attempt) {
            QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/SCXXXXXX"));
            const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
            if (fd < 0) {
                const QString error = qt_error_string(errno);
                throw CPlatformException(Res::LoadString(Res::IDS_TEMP_FOLDER_FAILED)
                                             .arg(QDir::toNativeSeparators(folder), error));
            }
            if (::flock(fd, LOCK_EX) == 0 && IsSameFile(fd, pattern)) {
                m_fd = fd;
                m_baPath = pattern;
            } else {
                ::close(fd);
            }
        }
        if (m_fd < 0)
            throw CPlatformException(
                Res::LoadString(Res::IDS_TEMP_FOLDER_FAILED)
                    .arg(QDir::toNativeSeparators(folder), qt_error_string(EBUSY)));
        m_strPath = QFile::decodeName(m_baPath);
    }
    ~CTempFile()
    {
        if (!m_bRemoved)
            ::unlink(m_baPath.constData());
        ::close(m_fd);
    }
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    const QString& Path() const { return m_strPath; }

    /// Throws CPlatformException with the system's reason and the path when it fails.
    void Remove()
    {
        m_bRemoved = true;
        if (::unlink(m_baPath.constData()) != 0) {
            const QString error = qt_error_string(errno);
            throw CPlatformException(QStringLiteral("%1\n%2").arg(m_strPath, error));
        }
    }

private:
    int m_fd = -1;
    QByteArray m_baPath;
    QString m_strPath;
    bool m_bRemoved = false;
};

/// The picture with the codes painted over in the colour around them: the engine would only
/// read their modules as a line of symbols.
QImage WithoutCodes(const QImage& bitmap, const QList<Ocr::SCode>& codes)
{
    QImage picture = bitmap.convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(bitmap.devicePixelRatio());
    QPainter painter(&picture);
    for (const Ocr::SCode& code : codes) {
        const int margin = std::max(4, std::max(code.box.width(), code.box.height()) / 10);
        const QRect area =
            code.box.adjusted(-margin, -margin, margin, margin).intersected(picture.rect());
        // The quiet zone around a code has the ground's colour.
        const QPoint outside(std::clamp(code.box.left() - 2, 0, picture.width() - 1),
                             std::clamp(code.box.top() - 2, 0, picture.height() - 1));
        painter.fillRect(area, picture.pixelColor(outside));
    }
    return picture;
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

CReading::CReading(Ocr::IEngine& engine, QImage picture, bool wantDoubtful) : m_engine(engine)
{
    m_thread = std::thread([this, picture = std::move(picture), wantDoubtful] {
        Run(picture, wantDoubtful);
        m_bFinished.store(true);
        QMetaObject::invokeMethod(this, &CReading::Finished, Qt::QueuedConnection);
    });
}

CReading::~CReading()
{
    if (!IsFinished())
        Cancel();
    m_thread.join();
}

void CReading::Cancel()
{
    m_bCancelled = true;
    if (!IsFinished())
        m_engine.CancelRecognition();
}

void CReading::Wait()
{
    if (IsFinished())
        return;
    QEventLoop loop;
    connect(this, &CReading::Finished, &loop, &QEventLoop::quit);
    // Finished may have been posted between the check and the connection.
    if (!IsFinished())
        loop.exec();
}

void CReading::Run(const QImage& picture, bool wantDoubtful)
{
    try {
        const QList<Ocr::SCode> codes = Ocr::ReadCodes(picture);
        for (const Ocr::SCode& code : codes)
            m_codes.append(code.text);
        CTempFile file;
        SaveBitmapAsTiff(codes.isEmpty() ? picture : WithoutCodes(picture, codes), file.Path());
        try {
            m_strText = RecognizeFile(m_engine, file.Path(), wantDoubtful ? &m_doubtful : nullptr);
        } catch (const CEngineException&) {
            // A code alone is a result: its picture need not hold any text.
            if (codes.isEmpty())
                throw;
        }
        file.Remove();
    } catch (...) {
        m_error = std::current_exception();
    }
}
