#include "vob/Profile.h"

#include <QFile>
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

int CProfile::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const
{
    const QVariant value = m_pSettings->value(section + u'/' + entry);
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
    m_pSettings->setValue(section + u'/' + entry, value);
    m_pSettings->sync();
    return Written(*m_pSettings);
}

QString CProfile::GetProfileString(const QString& section, const QString& entry,
                                   const QString& defaultValue) const
{
    const QVariant value = m_pSettings->value(section + u'/' + entry);
    // QSettings turns "a,b" into a list; a text setting is the text as written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.isValid() ? value.toString() : defaultValue;
}

bool CProfile::WriteProfileString(const QString& section, const QString& entry,
                                  const QString& value)
{
    m_pSettings->setValue(section + u'/' + entry, value);
    m_pSettings->sync();
    return Written(*m_pSettings);
}

QString CProfile::FileName() const
{
    return m_pSettings->fileName();
}

} // namespace Vob
