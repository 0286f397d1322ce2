#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

namespace Vob {

/// Integer and text settings of the application, kept with QSettings ("Brantwick", "Quillion").
/// A value that is missing, not an integer or outside 32 bits reads as its default;
/// every write reaches the file at once. A write whose lock file stays taken (a lock left
/// behind that is not stale, or a folder in its place) is not made and applies until the
/// program ends: it never waits more than a second, once.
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
    /// True once a write found the settings' lock taken.
    bool LockFailed() const { return m_bLockFailed; }

    /// The longest a write waits for the settings' lock.
    static constexpr int kLockWaitMs = 1000;

private:
    bool Write(const QString& key, const QVariant& value);
    QVariant Value(const QString& key) const;

    std::unique_ptr<QSettings> m_pSettings;
    /// Values that could not be written yet; they are written with the next write that can.
    QHash<QString, QVariant> m_unwritten;
    bool m_bLockFailed = false;
};

} // namespace Vob
