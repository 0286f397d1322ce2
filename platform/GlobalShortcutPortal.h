#pragma once

#include "platform/GlobalShortcut.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QString>
#include <QVariantMap>

namespace Platform {

/// Wayland: the desktop's GlobalShortcuts portal (org.freedesktop.portal.GlobalShortcuts).
/// A binding is a session of its own (CreateSession, then BindShortcuts, each answered by
/// a Response signal on a request object, which is listened to before the call); the
/// desktop may ask the user to confirm the key, or offer another. The session bound last
/// stays open for as long as the key is wanted, and its Activated signal is the key press.
class CGlobalShortcutPortal final : public CGlobalShortcut
{
    Q_OBJECT
public:
    /// The id of the one shortcut the program binds, as the desktop lists it.
    static constexpr const char* kShortcutId = "select-region";

    CGlobalShortcutPortal();
    ~CGlobalShortcutPortal() override;

    void Bind(const QKeySequence& keys) override;
    bool Offered() const override;

public slots:
    void onResponse(uint response, const QVariantMap& results, const QDBusMessage& message);
    /// Activated(o session_handle, s shortcut_id, t timestamp, a{sv} options).
    void onActivated(const QDBusMessage& message);

private:
    enum class EStep
    {
        None,
        Creating,
        Binding,
    };
    /// Calls a portal method that answers on a request object; a call that fails ends the
    /// binding as not offered.
    void Request(const QString& method, const QList<QVariant>& arguments, const QString& token);
    void Finish(EBind result);
    void CloseSession(const QString& session);
    void ListenResponse(const QString& path, bool listen);

    EStep m_eStep = EStep::None;
    QKeySequence m_pendingKeys;
    QString m_strRequest;        // the request object answered on next
    QString m_strPendingSession; // the session being bound
    QString m_strSession;        // the session whose key is bound now
};

} // namespace Platform
