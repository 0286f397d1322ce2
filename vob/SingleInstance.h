#pragma once

#include <QString>

namespace Vob {

/// Lets one instance of the program run per user and program file name. The first
/// instance holds a lock file in the user's runtime folder for its whole life (the kernel
/// drops the lock with the process, so a crash leaves nothing stale) and listens on the
/// command channel's socket beside it (ChannelPath); later starts talk to it there.
/// Every failure answers "not the first instance".
class CSingleInstance
{
public:
    CSingleInstance();
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    enum class EState
    {
        First,       ///< the lock is ours
        Running,     ///< another process holds the lock
        Unavailable, ///< no lock can be had (no runtime folder, something else in its place)
    };
    /// Tries the lock; error tells why it is Unavailable.
    EState Check(QString* error = nullptr);
    /// True only when the lock is ours.
    bool IsFirstInstance() { return Check() == EState::First; }
    /// "Vob::CSingleInstance::" + the program file's name.
    static QString GetObjectName();

    /// The lock file and the command channel's socket; empty when there is no usable
    /// runtime folder.
    static QString LockFilePath();
    static QString ChannelPath();

private:
    int m_fdLock = -1; // descriptor of the lock file, locked by the first instance
};

} // namespace Vob
