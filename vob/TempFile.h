#pragma once

#include <QByteArray>
#include <QString>

namespace Vob {

/// The folder of this user's temporary pictures inside the temporary folder, made 0700 when
/// missing; empty with error when it cannot be made or is not ours alone.
QString PrivateTempFolder(QString* error = nullptr);
/// Removes the pictures an earlier run left there (after a kill); touches nothing else, and
/// no picture that a running Quillion holds (each holds its own locked while it lives).
void ClearPrivateTempFolder();

/// A new, empty file of the run's own ("SC" and six random characters, mode 0600) in the
/// private temporary folder, written through the descriptor that made it, so nobody can put
/// another file in its place between making and writing. It goes with the guard unless
/// Remove() took it away before.
class CTempFile
{
public:
    CTempFile() = default;
    ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    /// Makes the file. False with the folder it was to be made in and the system's reason.
    bool Create(QString* folder, QString* reason);
    /// The descriptor the file was made with, open for writing; -1 when there is none.
    int Descriptor() const { return m_fd; }
    const QString& Path() const { return m_strPath; }
    /// Closes and removes the file now; false with the system's reason.
    bool Remove(QString* reason);

private:
    void Close();

    int m_fd = -1;
    QByteArray m_baPath; // empty once the file is gone
    QString m_strPath;
};

} // namespace Vob
