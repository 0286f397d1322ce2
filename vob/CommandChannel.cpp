/*
 * Carries framed messages over a local socket between processes of the same user. CCommandServer
 * listens, checks who is calling and makes one CCommandConnection per caller; this reads a single
 * request within a time limit and passes it on by signal, after which the receiver calls Answer()
 * as needed and then Close(). The server side runs on Qt's event loop, and its connections are
 * child objects that delete themselves. CCommandClient is the blocking other end, used in the
 * order Connect(), Send(), Receive(). Both sides leave the frame format to CCommandMessage and
 * compare the peer's user id before any data is exchanged.
 */
#include "vob/CommandChannel.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimerEvent>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Vob {

// ----------------------------------------------------------------------------------------
// CCommandConnection

CCommandConnection::CCommandConnection(QLocalSocket* socket, int readTimeoutMs, QObject* parent)
    : QObject(parent), m_pSocket(socket)
{
    // Takes over the socket, which from here on is deleted together with the connection.
    m_pSocket->setParent(this);
    // Qt's own buffer stays as small as the largest request, so a peer that sends without
    // end cannot make this process hold more than that.
    m_pSocket->setReadBufferSize(CCommandMessage::kHeaderSize +
                                 CCommandMessage::kMaxRequestPayload + 1);
    connect(m_pSocket, &QLocalSocket::readyRead, this, &CCommandConnection::OnReadyRead);
    // The normal end of a connection. The deletion waits for the event loop, as the signal comes
    // from the socket this object owns.
    connect(m_pSocket, &QLocalSocket::disconnected, this, &QObject::deleteLater);
    // One limit for the whole request. Partial data does not restart it, so a peer that sends byte
    // by byte gains no time.
    m_timerRead.start(readTimeoutMs, this);
}

// Handles bytes that arrived before readyRead was connected, for which no signal may follow.
// RequestReceived can be emitted from within this call, so its receiver must be connected first.
void CCommandConnection::Start()
{
    if (m_pSocket->bytesAvailable() > 0)
        OnReadyRead();
}

CCommandConnection::~CCommandConnection() = default;

// Collects bytes until they form one frame, then decodes it and emits it. Frames that are
// malformed, cannot be decoded or have anything behind them end the connection without an answer.
void CCommandConnection::OnReadyRead()
{
    if (m_bRequestRead) {
        // One request per connection: more is a peer that does not speak the protocol.
        Drop();
        return;
    }
    // The extra byte makes a surplus visible: behind a request of the largest size, one more byte
    // still fits in and is then refused. The buffer never grows beyond this limit, so the
    // difference below is not negative.
    const qsizetype limit = CCommandMessage::kHeaderSize + CCommandMessage::kMaxRequestPayload + 1;
    m_baBuffer.append(m_pSocket->read(limit - m_baBuffer.size()));

    const auto parsed = CCommandMessage::Parse(m_baBuffer, CCommandMessage::kMaxRequestPayload);
    switch (parsed.status) {
    // Wait for more; the read timer keeps running.
    case CCommandMessage::Status::Incomplete:
        return;
    case CCommandMessage::Status::Malformed:
        Drop();
        return;
    case CCommandMessage::Status::Complete:
        break;
    }
    const std::optional<SRequest> request = CCommandMessage::DecodeRequest(parsed.message);
    // Surplus bytes can be in the buffer or still in the socket, so both are looked at.
    if (!request || parsed.consumed != m_baBuffer.size() || m_pSocket->bytesAvailable() > 0) {
        Drop();
        return;
    }
    // The state is settled before the signal goes out, because a slot may answer, close or drop
    // this connection at once.
    m_bRequestRead = true;
    m_timerRead.stop();
    m_baBuffer.clear();
    emit RequestReceived(*request, this);
}

void CCommandConnection::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerRead.timerId()) {
        Drop();
        return;
    }
    QObject::timerEvent(event);
}

// Sends one frame and leaves the connection open, so further frames can follow. True means that
// the socket took the whole frame, not that the peer has read it.
bool CCommandConnection::Answer(MessageKind kind, QByteArrayView payload)
{
    if (m_pSocket->state() != QLocalSocket::ConnectedState)
        return false;
    const QByteArray frame = CCommandMessage::Encode(kind, payload);
    if (m_pSocket->write(frame) != frame.size())
        return false;
    // Starts sending now instead of at the next turn of the event loop.
    m_pSocket->flush();
    return true;
}

void CCommandConnection::Close()
{
    m_timerRead.stop();
    // An unconnected socket will not emit disconnected() any more, so the deletion has to be asked
    // for here.
    if (m_pSocket->state() == QLocalSocket::UnconnectedState) {
        deleteLater();
        return;
    }
    // Leaves once what was written has gone out; disconnected() then deletes us.
    m_pSocket->disconnectFromServer();
}

// Ends the connection at once and discards what was not yet sent, unlike Close(). The object lives
// on until the event loop deletes it, and a repeated deleteLater() does no harm.
void CCommandConnection::Drop()
{
    // The flags are set before abort(), which can emit signals. Until its deletion this object is
    // still a child of the server, and m_bDropped keeps it out of the count.
    m_bDropped = true;
    m_timerRead.stop();
    m_bRequestRead = true;
    m_pSocket->abort();
    deleteLater();
}

// ----------------------------------------------------------------------------------------
// CCommandServer

class CCommandServer::CListener : public QLocalServer
{
public:
    CListener(CCommandServer& owner) : QLocalServer(&owner), m_owner(owner) {}

protected:
    // Replaces QLocalServer's own handling, which would make a socket and queue it. The bare
    // descriptor goes to the owner, who can then check the peer first.
    void incomingConnection(quintptr socketDescriptor) override
    {
        m_owner.OnIncoming(socketDescriptor);
    }

private:
    CCommandServer& m_owner;
};

CCommandServer::CCommandServer(QObject* parent)
    : QObject(parent), m_pListener(new CListener(*this)), m_uidAccepted(::geteuid())
{
}

CCommandServer::~CCommandServer() = default;

// Opens the socket at path and replaces one left there before. On failure ErrorString() gives the
// reason, except for an empty path, where it stays empty.
bool CCommandServer::Listen(const QString& path)
{
    m_strError.clear();
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    // lstat() does not follow links, so a symbolic link counts as something foreign even if it
    // points to a socket. If nothing is there, the call fails and listening goes ahead.
    if (::lstat(native.constData(), &info) == 0) {
        // Only a socket is ours to replace; anything else there is left alone.
        const int error = S_ISDIR(info.st_mode)               ? EISDIR
                          : !S_ISSOCK(info.st_mode)           ? EEXIST
                          : ::unlink(native.constData()) != 0 ? errno
                                                              : 0;
        // A folder gives EISDIR, a plain file EEXIST, and a socket that cannot be removed the
        // error of unlink().
        if (error != 0) {
            m_strError = QStringLiteral("%1: %2").arg(path, qt_error_string(error));
            return false;
        }
    }
    if (!m_pListener->listen(path)) {
        m_strError = QStringLiteral("%1: %2").arg(path, m_pListener->errorString());
        return false;
    }
    // The folder is private already; the socket itself is the owner's alone as well.
    ::chmod(native.constData(), 0600);
    return true;
}

QString CCommandServer::ErrorString() const
{
    return m_strError;
}

int CCommandServer::ConnectionCount() const
{
    // The child objects are the only list of connections; there is no second one to keep in step.
    const auto connections = findChildren<CCommandConnection*>(Qt::FindDirectChildrenOnly);
    return static_cast<int>(std::count_if(connections.cbegin(), connections.cend(),
                                          [](const auto* c) { return !c->IsDropped(); }));
}

// Makes sure that one more connection fits. Those whose request has been read are never pushed
// out, so if all are at that stage the newcomer is refused.
bool CCommandServer::MakeRoom()
{
    if (ConnectionCount() < kMaxConnections)
        return true;
    // Children keep the order they came in: the first idle one is the oldest.
    const auto connections = findChildren<CCommandConnection*>(Qt::FindDirectChildrenOnly);
    for (CCommandConnection* connection : connections) {
        if (!connection->IsDropped() && connection->WaitsForRequest()) {
            connection->Drop();
            return true;
        }
    }
    return false;
}

// Asks the kernel for the user at the other end of the socket, which the peer cannot forge in its
// data. The descriptor stays with the caller; the client uses this too.
std::optional<uid_t> CCommandServer::PeerUser(int fd)
{
    struct ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

// Owns the descriptor until the QLocalSocket has taken it over, so the early exits have to close
// it.
void CCommandServer::OnIncoming(quintptr fd)
{
    const int socketFd = static_cast<int>(fd);
    // The peer is checked before a single byte of it is read.
    const std::optional<uid_t> peer = PeerUser(socketFd);
    // MakeRoom() must come last: it may drop a waiting connection, which a caller of another user
    // must not be able to cause.
    if (!peer || *peer != m_uidAccepted || !MakeRoom()) {
        ::close(socketFd);
        return;
    }
    auto* socket = new QLocalSocket;
    if (!socket->setSocketDescriptor(fd)) {
        delete socket;
        ::close(socketFd);
        return;
    }
    auto* connection = new CCommandConnection(socket, kReadTimeoutMs, this);
    connect(connection, &CCommandConnection::RequestReceived, this,
            &CCommandServer::RequestReceived);
    // Comes after the connect above, or a request that is already waiting would be emitted with
    // nobody listening.
    connection->Start();
}

// ----------------------------------------------------------------------------------------
// CCommandClient

CCommandClient::~CCommandClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CCommandClient::Connect(const QString& path)
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset before the checks below, so that an early return does not leave a closed descriptor
    // behind.
    m_fd = -1;
    m_baBuffer.clear();

    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path needs room for its final zero, which the cleared structure supplies. With the 108
    // bytes of Linux, 107 is the longest path that passes.
    if (native.isEmpty() || native.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    // Whoever listens must be of our own user too: our text goes there.
    const std::optional<uid_t> peer = result == 0 ? CCommandServer::PeerUser(fd) : std::nullopt;
    // No peer covers both a failed connect() and an unknown user; the new descriptor is closed in
    // each case.
    if (!peer || *peer != ::geteuid()) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

// Blocks until the whole frame is handed over. The kernel may take a part: of 100 bytes first 60,
// then the other 40. After a failure, some of the frame may already have gone out.
bool CCommandClient::Send(QByteArrayView frame)
{
    qsizetype sent = 0;
    while (m_fd >= 0 && sent < frame.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error; without it SIGPIPE would end the process
        // by default.
        const ssize_t count = ::send(m_fd, frame.data() + sent,
                                     static_cast<std::size_t>(frame.size() - sent), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += count;
    }
    return m_fd >= 0;
}

// Returns the next answer, waiting up to timeoutMs, or without limit if that is negative. With 0
// it looks only at bytes read earlier. After a timeout these bytes are kept, and the next call
// goes on from there.
std::optional<SMessage> CCommandClient::Receive(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // Fixed once, so that interruptions and answers in many pieces do not lengthen the wait. A
    // negative timeout never looks at it.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_fd >= 0) {
        // Parses before waiting, because one read can bring two frames. The second then stays in
        // the buffer and is returned by the next call without touching the socket.
        const auto parsed = CCommandMessage::Parse(m_baBuffer, CCommandMessage::kMaxAnswerPayload);
        if (parsed.status == CCommandMessage::Status::Malformed)
            return std::nullopt;
        if (parsed.status == CCommandMessage::Status::Complete) {
            const MessageKind kind = parsed.message.kind;
            // Only the kinds a server answers with are let through; a request kind coming back
            // counts as a failure.
            if (kind != MessageKind::Accepted && kind != MessageKind::Busy &&
                kind != MessageKind::Text && kind != MessageKind::NoText)
                return std::nullopt;
            m_baBuffer.remove(0, parsed.consumed);
            return parsed.message;
        }

        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // Less than a millisecond rounds down to 0 and counts as expired. This also keeps
            // negative values from poll(), where they would mean waiting forever.
            if (left.count() <= 0)
                return std::nullopt;
            wait = static_cast<int>(left.count());
        }
        pollfd entry = {m_fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char chunk[65536];
        const ssize_t count = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means that the peer has closed. A frame that is still incomplete at this point is
        // not returned.
        if (count <= 0)
            return std::nullopt;
        m_baBuffer.append(chunk, count);
    }
    // Reached only without a connection, that is, before a successful Connect().
    return std::nullopt;
}

} // namespace Vob
