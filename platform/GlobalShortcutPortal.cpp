/*
 * Binds the key through a D-Bus conversation with two answers. Bind drops an attempt still in
 * progress and sends CreateSession; onResponse takes the session handle from the answer and sends
 * BindShortcuts, and the second good answer makes the pending session the current one. m_eStep
 * tells which answer is awaited and m_strRequest names the request object it comes on. Finish
 * resets this state and reports the outcome. The earlier session and m_keys are replaced only at
 * the very end, so a refused binding leaves the old key working.
 */
#include "platform/GlobalShortcutPortal.h"

#include "platform/PortalRequest.h"
#include "platform/ShortcutKeys.h"
#include "res/Texts.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

/// One entry of BindShortcuts' a(sa{sv}): the shortcut's id and its properties.
struct SPortalShortcut
{
    QString id;
    QVariantMap properties;
};

// The order is that of the wire type (sa{sv}): id first, then properties. The reading operator
// below must keep the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const SPortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Qt's type registration needs both directions, even where shortcuts are only sent.
const QDBusArgument& operator>>(const QDBusArgument& argument, SPortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

// The macro has to stand at global scope, and before the first QVariant::fromValue on the type.
Q_DECLARE_METATYPE(SPortalShortcut)

namespace Platform {

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

} // namespace

CGlobalShortcutPortal::CGlobalShortcutPortal()
{
    // Element and list are registered separately; without both, QtDBus cannot marshal the
    // BindShortcuts argument.
    qDBusRegisterMetaType<SPortalShortcut>();
    qDBusRegisterMetaType<QList<SPortalShortcut>>();
    // Taken whole: the desktop's own options may grow, and a slot with the signal's exact
    // signature would miss the signal when they do.
    QDBusConnection::sessionBus().connect(Portal::kService, Portal::kObject, kInterface,
                                          QStringLiteral("Activated"), this,
                                          SLOT(onActivated(QDBusMessage)));
}

CGlobalShortcutPortal::~CGlobalShortcutPortal()
{
    // A handle is empty when there is nothing to release, and CloseSession ignores an empty one,
    // so this works from whichever step the object is destroyed in.
    if (!m_strRequest.isEmpty())
        ListenResponse(m_strRequest, false);
    CloseSession(m_strPendingSession);
    CloseSession(m_strSession);
}

bool CGlobalShortcutPortal::Offered() const
{
    // Reads the interface's version property only to see whether anything answers: the number
    // itself is not looked at. An error reply, which includes a timeout, counts as not offered.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        Portal::kService, Portal::kObject, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << kInterface << QStringLiteral("version");
    // Blocks the calling thread, for two seconds at most.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void CGlobalShortcutPortal::Bind(const QKeySequence& keys)
{
    // A binding still waiting for the desktop gives way to the newer one.
    if (m_eStep != EStep::None) {
        // The replaced attempt gets no BindDone of its own, so a caller that binds twice quickly
        // may hear one answer only.
        ListenResponse(m_strRequest, false);
        m_strRequest.clear();
        CloseSession(m_strPendingSession);
        m_strPendingSession.clear();
        m_eStep = EStep::None;
    }
    if (keys.isEmpty()) {
        // Closing the session is what gives the key back. No answer is awaited, so BindDone comes
        // before Bind returns.
        CloseSession(m_strSession);
        m_strSession.clear();
        m_keys = QKeySequence();
        emit BindDone(EBind::Bound);
        return;
    }
    // An empty trigger means that the keys cannot be written in the portal's notation. Tested
    // before any call, so the bound session is untouched.
    if (PortalTrigger(keys).isEmpty()) {
        emit BindDone(EBind::Invalid);
        return;
    }
    if (!QDBusConnection::sessionBus().isConnected()) {
        emit BindDone(EBind::NotOffered);
        return;
    }
    // Kept apart from m_keys until the desktop agrees, since Keys() must go on telling the old
    // binding meanwhile.
    m_pendingKeys = keys;
    m_eStep = EStep::Creating;
    // This token goes both into the options and to Request: the portal builds the request path
    // from the first, Request predicts it from the second, and they must match. The session gets a
    // token of its own.
    const QString token = Portal::NewToken();
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("session_handle_token"), Portal::NewToken());
    Request(QStringLiteral("CreateSession"), {options}, token);
}

void CGlobalShortcutPortal::Request(const QString& method, const QList<QVariant>& arguments,
                                    const QString& token)
{
    // The caller sets m_eStep first, because the step is captured below, and has stopped listening
    // to the former request, because m_strRequest is overwritten here.
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_strRequest = Portal::RequestPath(bus.baseService(), token);
    // The answer may come right after the call: listen first.
    ListenResponse(m_strRequest, true);
    QDBusMessage call =
        QDBusMessage::createMethodCall(Portal::kService, Portal::kObject, kInterface, method);
    call.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    const EStep step = m_eStep;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, step](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // The Response signal can overtake the method's reply. If it has already moved the
                // binding on, this reply has nothing left to tell.
                if (m_eStep != step)
                    return;
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    Finish(EBind::NotOffered);
                    return;
                }
                // Portals older than the handle_token option answer on a path of their own.
                const QString handle = reply.value().path();
                if (!handle.isEmpty() && handle != m_strRequest) {
                    ListenResponse(m_strRequest, false);
                    m_strRequest = handle;
                    ListenResponse(m_strRequest, true);
                }
            });
}

void CGlobalShortcutPortal::ListenResponse(const QString& path, bool listen)
{
    // Connecting and disconnecting must name the same slot signature, or the subscription would
    // stay. The trailing QDBusMessage gives the slot the path the signal came from.
    QDBusConnection bus = QDBusConnection::sessionBus();
    Portal::ListenResponse(bus, path, this, SLOT(onResponse(uint, QVariantMap, QDBusMessage)),
                           listen);
}

void CGlobalShortcutPortal::onResponse(uint response, const QVariantMap& results,
                                       const QDBusMessage& message)
{
    // Drops an answer from a request that was given up: its path no longer equals m_strRequest.
    if (message.path() != m_strRequest || m_eStep == EStep::None)
        return;
    // A request answers once. Its path is cleared before the next Request stores a new one.
    ListenResponse(m_strRequest, false);
    m_strRequest.clear();
    // 1: the user said no; 2: the desktop did. Either way the key is for its settings.
    if (response != 0) {
        Finish(EBind::NotOffered);
        return;
    }
    if (m_eStep == EStep::Creating) {
        // The portal's interface gives the handle as a string; some portals send an object path.
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        m_strPendingSession = handle.canConvert<QDBusObjectPath>()
                                  ? handle.value<QDBusObjectPath>().path()
                                  : handle.toString();
        // Without a handle there is no session to bind the key in.
        if (m_strPendingSession.isEmpty()) {
            Finish(EBind::NotOffered);
            return;
        }
        // Set before Request, which remembers the current step to recognise a late reply.
        m_eStep = EStep::Binding;
        SPortalShortcut shortcut;
        shortcut.id = QString::fromLatin1(kShortcutId);
        // The desktop lists it as an action: "Select Region", no mnemonic, no dots.
        QString description = Res::MenuText(Res::ID_SOURCE_REGION).remove(u'&');
        while (description.endsWith(u'.'))
            description.chop(1);
        shortcut.properties.insert(QStringLiteral("description"), description);
        shortcut.properties.insert(QStringLiteral("preferred_trigger"),
                                   PortalTrigger(m_pendingKeys));
        // The second call has its own request object, hence a fresh token.
        const QString token = Portal::NewToken();
        QVariantMap options;
        options.insert(QStringLiteral("handle_token"), token);
        // The arguments go in the method's order: session handle, shortcuts, parent window,
        // options.
        Request(QStringLiteral("BindShortcuts"),
                {QVariant::fromValue(QDBusObjectPath(m_strPendingSession)),
                 QVariant::fromValue(QList<SPortalShortcut>{shortcut}), QString(), options},
                token);
        return;
    }
    // Reached only by a good answer to BindShortcuts. With session A bound and B pending, A is
    // closed, B becomes m_strSession and the pending handle is emptied, so that B is not held, and
    // later closed, twice. m_keys is set before Finish, which clears m_pendingKeys and emits
    // BindDone.
    CloseSession(m_strSession);
    m_strSession = m_strPendingSession;
    m_strPendingSession.clear();
    m_keys = m_pendingKeys;
    Finish(EBind::Bound);
}

void CGlobalShortcutPortal::Finish(EBind result)
{
    // Still set when the call itself failed or when no Response has come; onResponse has cleared
    // it otherwise.
    if (!m_strRequest.isEmpty()) {
        ListenResponse(m_strRequest, false);
        m_strRequest.clear();
    }
    if (result != EBind::Bound) {
        CloseSession(m_strPendingSession);
        m_strPendingSession.clear();
    }
    // All state is reset before the signal, so a slot connected to BindDone may call Bind again at
    // once.
    m_eStep = EStep::None;
    m_pendingKeys = QKeySequence();
    emit BindDone(result);
}

void CGlobalShortcutPortal::CloseSession(const QString& session)
{
    if (session.isEmpty())
        return;
    // Sent without waiting, and the reply is ignored: nothing here depends on when the session is
    // gone.
    QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
        Portal::kService, session, kSession, QStringLiteral("Close")));
}

void CGlobalShortcutPortal::onActivated(const QDBusMessage& message)
{
    // The signal is subscribed to for the whole portal object, so the session handle and the
    // shortcut id decide whether the press is ours. A message with fewer than two arguments is
    // ignored, as is one that comes while no session is bound.
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || m_strSession.isEmpty())
        return;
    const QString session = arguments[0].value<QDBusObjectPath>().path();
    if (session != m_strSession || arguments[1].toString() != QLatin1String(kShortcutId))
        return;
    emit Activated();
}

std::unique_ptr<CGlobalShortcut> CreatePortalGlobalShortcut()
{
    return std::make_unique<CGlobalShortcutPortal>();
}

} // namespace Platform
