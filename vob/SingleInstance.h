#pragma once

#include <QString>

#include <cstdint>

namespace Vob {

/// Lets one instance of the program run per user and program file name. The first
/// instance holds a lock file in the user's runtime folder for its whole life (the kernel
/// drops the lock with the process, so a crash leaves nothing stale) and publishes its
/// main window's id in a 4-byte file beside it; later starts read that id.
/// Every failure answers "not the first instance" or "no window".
class CSingleInstance
{
public:
    CSingleInstance();
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    bool IsFirstInstance();
    /// The window id that the running instance published; 0 when none.
    static std::uint32_t GetRunningWindow();
    /// Publishes the main window's id; call after a successful IsFirstInstance.
    void PublishWindow(std::uint32_t window);
    /// "Vob::CSingleInstance::" + the program file's name.
    static QString GetObjectName();

    /// The lock file and the value file; empty when there is no usable runtime folder.
    static QString MutexPath();
    static QString ValuePath();

private:
    int m_hMutex = -1;   // the lock file, locked by the first instance
    int m_hMapping = -1; // the file holding the published window id
};

} // namespace Vob
