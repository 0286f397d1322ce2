#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <optional>

/// A session bus of the test's own: the test must not talk to a real desktop, and CI has
/// none. The program's side finds it through DBUS_SESSION_BUS_ADDRESS; Portal() is a second
/// connection for the fake portal the test plays.
class CPrivateBus
{
public:
    enum class EStart
    {
        Started,
        NoDaemon, // dbus-daemon is not installed: the test is skipped
        Failed,
    };

    ~CPrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    EStart Start()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000))
            return EStart::NoDaemon;
        if (!m_daemon.waitForReadyRead(5000))
            return EStart::Failed;
        const QByteArray address = m_daemon.readLine().trimmed();
        if (address.isEmpty())
            return EStart::Failed;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        m_portal.emplace(
            QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("portal")));
        return m_portal->isConnected() ? EStart::Started : EStart::Failed;
    }

    QDBusConnection& Portal() { return *m_portal; }

private:
    QProcess m_daemon;
    std::optional<QDBusConnection> m_portal;
};
