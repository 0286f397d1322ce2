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

QString CProfile::FileName() const
{
    return m_pSettings->fileName();
}

} // namespace Vob
