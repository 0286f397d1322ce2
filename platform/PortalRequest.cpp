/*
 * Works out where a portal's answer will arrive, subscribes to it there, and tells an absent
 * portal from other failures.
 */
#include "platform/PortalRequest.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QRandomGenerator>

namespace Platform::Portal {

QString NewToken()
{
    // The random number keeps the request paths of separate calls apart.
    return QStringLiteral("quillion%1").arg(QRandomGenerator::global()->generate());
}

QString RequestPath(const QString& uniqueName, const QString& token)
{
    // Sender ":1.42" with token "t7" gives a path ending in "request/1_42/t7".
    QString sender = uniqueName;
    if (sender.startsWith(u':'))
        sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

void ListenResponse(QDBusConnection& bus, const QString& path, QObject* receiver, const char* slot,
                    bool listen)
{
    // Disconnecting takes effect only with the arguments used to connect.
    if (listen)
        bus.connect(kService, path, kRequest, QStringLiteral("Response"), receiver, slot);
    else
        bus.disconnect(kService, path, kRequest, QStringLiteral("Response"), receiver, slot);
}

bool IsMissingPortal(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
        return true;
    // Other errors do not prove that the portal is absent.
    default:
        return false;
    }
}

} // namespace Platform::Portal
