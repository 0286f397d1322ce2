#pragma once

#include "vob/CommandMessage.h"

#include <QBasicTimer>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>
#include <sys/types.h>

class QLocalSocket;

namespace Vob {

/// One accepted connection of the command channel. It reads exactly one request (within
/// a time limit) and then stays open for the answers until Close() or until the peer
/// leaves; it deletes itself then.
class CCommandConnection : public QObject
{
    Q_OBJECT
public:
    CCommandConnection(QLocalSocket* socket, int readTimeoutMs, QObject* parent);
    ~CCommandConnection() override;

    /// Reads what has arrived already; call once RequestReceived is connected.
    void Start();

    /// Sends one answer; false when the peer has gone.
    bool Answer(MessageKind kind, QByteArrayView payload = {});
    /// Sends what is still buffered and closes.
    void Close();
    /// True until its request has been read (or it was dropped).
    bool WaitsForRequest() const { return !m_bRequestRead; }
    /// True once it was dropped; it goes with the next pass of the event loop.
    bool IsDropped() const { return m_bDropped; }
    /// Closes at once without another word.
    void Drop();

signals:
    void RequestReceived(const Vob::SRequest& request, Vob::CCommandConnection* connection);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void OnReadyRead();

    QLocalSocket* m_pSocket;
    QByteArray m_baBuffer;
    QBasicTimer m_timerRead;
    bool m_bRequestRead = false;
    bool m_bDropped = false;
};

/// The running instance's end of the command channel: a local socket, readable and
/// writable by its owner only, that accepts connections of processes of the same user id
/// and hands on one well-formed request per connection.
class CCommandServer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kReadTimeoutMs = 2000;
    /// More simultaneous connections than a person can start are refused; at the limit the
    /// oldest that has not sent its request yet makes room for a new one, so that idle
    /// connections cannot keep a real client out.
    static constexpr int kMaxConnections = 32;

    explicit CCommandServer(QObject* parent = nullptr);
    ~CCommandServer() override;

    /// Listens at path, replacing a socket file that a killed instance left there. Call
    /// only while holding the single-instance lock: the path is then nobody else's.
    bool Listen(const QString& path);
    /// Why Listen failed: the path and the reason.
    QString ErrorString() const;
    int ConnectionCount() const;

    /// The user id whose processes are accepted; our own unless a test says otherwise.
    void SetAcceptedUser(uid_t uid) { m_uidAccepted = uid; }

    /// The user id of the process at the other end of a connected local socket.
    static std::optional<uid_t> PeerUser(int fd);

signals:
    void RequestReceived(const Vob::SRequest& request, Vob::CCommandConnection* connection);

private:
    class CListener;
    void OnIncoming(quintptr fd);
    /// Below the limit, or the oldest idle connection dropped; false when all are in use.
    bool MakeRoom();

    CListener* m_pListener;
    uid_t m_uidAccepted;
    QString m_strError;
};

/// A later start's end of the channel: blocking calls with time limits, for a process
/// that has nothing else to do meanwhile.
class CCommandClient
{
public:
    CCommandClient() = default;
    ~CCommandClient();
    CCommandClient(const CCommandClient&) = delete;
    CCommandClient& operator=(const CCommandClient&) = delete;

    /// One attempt; false when nobody listens there or the listener is not of our user.
    bool Connect(const QString& path);
    bool Send(QByteArrayView frame);
    /// The next answer; nothing when the connection ends, the time runs out (-1: no
    /// limit) or the bytes are not an answer.
    std::optional<SMessage> Receive(int timeoutMs);

private:
    int m_fd = -1;
    QByteArray m_baBuffer;
};

} // namespace Vob
