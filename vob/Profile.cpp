#include "vob/Profile.h"

#include <QFile>
#include <QLockFile>
#include <QSettings>

#include <limits>

namespace Vob {

namespace {

// Our settings are a few lines; a file far larger, or one with NUL bytes, is not ours, and
// rewriting it on every change would take seconds.
constexpr qint64 kMaxSettingsSize = 256 * 1024;

/// Moves a settings file that is not ours aside (".bad" beside it); true when it did.
bool SetAsideForeignFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const bool foreign =
        file.size() > kMaxSettingsSize || file.read(kMaxSettingsSize).contains('\0');
    file.close();
    if (!foreign)
        return false;
    const QString aside = fileName + QStringLiteral(".bad");
    QFile::remove(aside);
    return QFile::rename(fileName, aside);
}

/// Whether the last write reached the file. A format error only tells that the file read at
/// start was damaged (a section's bracket left open by hand); the write has replaced it.
bool Written(const QSettings& settings)
{
    return settings.status() != QSettings::AccessError;
}

} // namespace

CProfile::CProfile(const QString& organization, const QString& application)
    : m_pSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              organization, application))
{
    if (SetAsideForeignFile(m_pSettings->fileName()))
        m_pSettings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                  organization, application);
}

CProfile::CProfile(const QString& fileName)
    : m_pSettings(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
    if (SetAsideForeignFile(fileName))
        m_pSettings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

CProfile::~CProfile() = default;

QVariant CProfile::Value(const QString& key) const
{
    const auto unwritten = m_unwritten.constFind(key);
    return unwritten != m_unwritten.constEnd() ? *unwritten : m_pSettings->value(key);
}

bool CProfile::Write(const QString& key, const QVariant& value)
{
    // QSettings waits for its lock file without end, also in its destructor once a value
    // is pending; so the value goes to it only when the lock can be had. After one failure
    // the lock is not waited for again: the quit's writes would add a second each.
    // A lock that cannot be made for another reason (no folder yet) is QSettings' to
    // handle: it makes the folder, or fails the write at once.
    QLockFile lock(m_pSettings->fileName() + QStringLiteral(".lock"));
    if (lock.tryLock(m_bLockFailed ? 0 : kLockWaitMs))
        lock.unlock();
    else if (lock.error() == QLockFile::LockFailedError) {
        m_bLockFailed = true;
        m_unwritten.insert(key, value);
        return false;
    }
    for (auto it = m_unwritten.cbegin(); it != m_unwritten.cend(); ++it)
        m_pSettings->setValue(it.key(), it.value());
    m_unwritten.clear();
    m_pSettings->setValue(key, value);
    m_pSettings->sync();
    return Written(*m_pSettings);
}

int CProfile::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const
{
    const QVariant value = Value(section + u'/' + entry);
    if (!value.isValid())
        return defaultValue;
    // A hand-edited file may hold anything; only a whole number that fits 32 bits counts.
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(number);
}

bool CProfile::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    return Write(section + u'/' + entry, value);
}

QString CProfile::GetProfileString(const QString& section, const QString& entry,
                                   const QString& defaultValue) const
{
    const QVariant value = Value(section + u'/' + entry);
    // QSettings turns "a,b" into a list; a text setting is the text as written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.isValid() ? value.toString() : defaultValue;
}

bool CProfile::WriteProfileString(const QString& section, const QString& entry,
                                  const QString& value)
{
    return Write(section + u'/' + entry, value);
}

QString CProfile::FileName() const
{
    return m_pSettings->fileName();
}

} // namespace Vob
