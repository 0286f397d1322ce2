#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace Vob {

/// Integer and text settings of the application, kept with QSettings ("Brantwick", "Quillion").
/// A value that is missing, not an integer or outside 32 bits reads as its default;
/// every write reaches the file at once.
class CProfile
{
public:
    /// A settings file that is not ours (binary, megabytes) is moved aside as ".bad".
    CProfile(const QString& organization, const QString& application);
    /// A profile kept in one file in INI format (used by tests).
    explicit CProfile(const QString& fileName);
    ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    int GetProfileInt(const QString& section, const QString& entry, int defaultValue) const;
    bool WriteProfileInt(const QString& section, const QString& entry, int value);
    /// A text setting; a missing one reads as the default.
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& defaultValue = {}) const;
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);

    QString FileName() const;

private:
    std::unique_ptr<QSettings> m_pSettings;
};

} // namespace Vob
