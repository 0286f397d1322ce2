#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

/// SIGTERM, SIGINT and SIGHUP as StopRequested in the event loop: logout, kill and a
/// terminal's Ctrl+C end the program like a normal exit. One watcher per process at a time;
/// the signals' earlier handling comes back when it goes.
class CStopSignals : public QObject
{
    Q_OBJECT
public:
    explicit CStopSignals(QObject* parent = nullptr);
    ~CStopSignals() override;
    CStopSignals(const CStopSignals&) = delete;
    CStopSignals& operator=(const CStopSignals&) = delete;

    /// False when nothing could be set up: the signals then end the program at once.
    bool IsWatching() const { return m_pNotifier != nullptr; }

    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

signals:
    /// Once for each pass of the event loop that finds one or more signals arrived.
    void StopRequested();

private:
    void OnSignalled();

    QSocketNotifier* m_pNotifier = nullptr;
    std::array<struct sigaction, kSignals.size()> m_previous = {};
};
