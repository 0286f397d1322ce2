#include "app/StopSignals.h"

#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write to a descriptor, so the pair is the process's one.
int g_signalPipe[2] = {-1, -1};

void OnStopSignal(int)
{
    // Only what is safe in a signal handler: one byte for the event loop to find.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

CStopSignals::CStopSignals(QObject* parent) : QObject(parent)
{
    Q_ASSERT(g_signalPipe[0] < 0);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
        return;
    m_pNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CStopSignals::OnSignalled);
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &m_previous[i]);
}

CStopSignals::~CStopSignals()
{
    if (!m_pNotifier)
        return;
    // The handlers go before the descriptors they write to.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    delete m_pNotifier;
    for (int& fd : g_signalPipe) {
        ::close(fd);
        fd = -1;
    }
}

void CStopSignals::OnSignalled()
{
    // Signals that came together are one stop; the notifier would fire again for any
    // byte left.
    char bytes[16];
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    emit StopRequested();
}
