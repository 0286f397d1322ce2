#pragma once

#include <QString>

class QDBusConnection;
class QDBusError;
class QObject;

/// What the desktop portals' calls have in common: where the portal is, the request object
/// a call's answer comes on, and the errors that say there is no portal at all.
namespace Platform::Portal {

inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

/// A new handle_token for a call, so that its request path is known before the call.
QString NewToken();
/// The request object the portal answers on: the sender's unique name without ":" and with
/// "." as "_", and the caller's token.
QString RequestPath(const QString& uniqueName, const QString& token);
/// Lets receiver's slot (SLOT(...)) hear the Response of the request at path, or no longer.
void ListenResponse(QDBusConnection& bus, const QString& path, QObject* receiver, const char* slot,
                    bool listen);
/// The call found no portal (no service, object, interface or method; no bus).
bool IsMissingPortal(const QDBusError& error);

} // namespace Platform::Portal
