#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace Vob {

/// Integer settings of the application, kept with QSettings ("Brantwick", "Quillion").
/// A value that is missing, not an integer or outside 32 bits reads as its default;
/// every write reaches the file at once.
class CProfile
{
public:
    CProfile(const QString& organization, const QString& application);
    /// A profile kept in one file in INI format (used by tests).
    explicit CProfile(const QString& fileName);
    ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    int GetProfileInt(const QString& section, const QString& entry, int defaultValue) const;
    bool WriteProfileInt(const QString& section, const QString& entry, int value);

    QString FileName() const;

private:
    std::unique_ptr<QSettings> m_pSettings;
};

} // namespace Vob
