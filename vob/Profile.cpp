#include "vob/Profile.h"

#include <QSettings>

#include <limits>

namespace Vob {

CProfile::CProfile(const QString& organization, const QString& application)
    : m_pSettings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              organization, application))
{
}

CProfile::CProfile(const QString& fileName)
    : m_pSettings(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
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
    return m_pSettings->status() == QSettings::NoError;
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

bool CProfile::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    m_pSettings->setValue(section + u'/' + entry, value);
    m_pSettings->sync();
    return m_pSettings->status() == QSettings::NoError;
}

QString CProfile::FileName() const
{
    return m_pSettings->fileName();
}

} // namespace Vob
