// The GlobalShortcuts portal as Wayland hands out keys: a session and a binding per key,
// the desktop's refusal, the Activated signal of the bound session only, and a desktop
// without the portal.
#include "PrivateBus.h"
#include "platform/GlobalShortcutPortal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <optional>

using Platform::CGlobalShortcut;
using Platform::CGlobalShortcutPortal;
using EBind = CGlobalShortcut::EBind;
// Bind() reads the result out of a QVariant recorded by QSignalSpy, and value<EBind>() needs the
// type declared for that.
Q_DECLARE_METATYPE(EBind)

// At namespace scope: D-Bus finds a slot's argument types by their names.
struct SFakeShortcut
{
    // Together the two fields are the D-Bus structure (sa{sv}): a string, then a map from string
    // to variant.
    QString id;
    QVariantMap properties;
};

// The order of the fields is the wire format. It has to stay the same as in the reading operator
// below, or the signature no longer matches what the caller sends.
QDBusArgument& operator<<(QDBusArgument& argument, const SFakeShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

// Reads the fields in the order they were written. Qt uses it to fill the list that BindShortcuts
// receives.
const QDBusArgument& operator>>(const QDBusArgument& argument, SFakeShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

Q_DECLARE_METATYPE(SFakeShortcut)

namespace {

// The fake portal is exported at this path in init(), and Activate() names it as the origin of its
// signal.
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");

// Makes a unique bus name fit for an object path: the leading colon is dropped and dots become
// underscores, so ":1.42" gives "1_42".
QString Sender(const QString& unique)
{
    QString sender = unique.mid(1);
    return sender.replace(u'.', u'_');
}

/// A session the fake portal created; Close is recorded.
class CFakeSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Session")
public:
    // The list belongs to the portal that creates the session; it is held by reference so that the
    // test can read there which sessions were closed, and in what order.
    explicit CFakeSession(QStringList& closed, QString path)
        : m_closed(closed), m_strPath(std::move(path))
    {
    }
public slots:
    // Exported as a slot, so its name is the D-Bus method name and must keep its spelling.
    void Close() { m_closed.append(m_strPath); }

private:
    QStringList& m_closed;
    QString m_strPath;
};

/// Stands in for xdg-desktop-portal on a private bus: creates sessions and answers
/// BindShortcuts as told.
class CFakeShortcutsPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    explicit CFakeShortcutsPortal(QDBusConnection bus) : m_bus(std::move(bus)) {}
    // Read by callers as a D-Bus property, which is why init() exports properties as well as
    // slots.
    uint version() const { return 1; }

    // The code the next BindShortcuts answers with: 0 is success, 1 a refusal by the user, 2
    // another failure. Tests change it between two calls to let the first bind succeed and the
    // second fail.
    uint m_nBindResponse = 0;
    // Paths in order of creation, so first() is the oldest session and last() the newest. A
    // session stays listed after it is closed.
    QStringList m_sessions;
    QStringList m_closed;
    QList<SFakeShortcut> m_bound;
    QString m_strBoundSession;

public slots:
    // Qt fills the trailing QDBusMessage itself; it is no part of the D-Bus signature. It is
    // needed for the caller's unique name, which goes into both the request path and the session
    // path.
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& call)
    {
        const QString request = RequestPath(call, options);
        const QString session =
            QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                .arg(Sender(call.service()),
                     options.value(QStringLiteral("session_handle_token")).toString());
        auto* object = new CFakeSession(m_closed, session);
        // The portal owns the session object, so resetting the portal in cleanup() frees it.
        object->setParent(this);
        // Not while the bus dispatches this call; before the answer all the same.
        QMetaObject::invokeMethod(
            this,
            [this, session, object] {
                m_bus.registerObject(session, object, QDBusConnection::ExportAllSlots);
            },
            Qt::QueuedConnection);
        m_sessions.append(session);
        QVariantMap results;
        results.insert(QStringLiteral("session_handle"), session);
        // Respond() queues its signal on this same object, and queued calls run in the order they
        // were posted. The session is thus registered before the caller learns its path and may
        // call Close on it.
        Respond(request, 0, results);
        return QDBusObjectPath(request);
    }

    // Records what was asked before the answer is decided, so a refused bind also overwrites
    // m_bound and m_strBoundSession. A test that needs the earlier session has to copy its path
    // first.
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& session,
                                  const QList<SFakeShortcut>& shortcuts, const QString&,
                                  const QVariantMap& options, const QDBusMessage& call)
    {
        const QString request = RequestPath(call, options);
        m_bound = shortcuts;
        m_strBoundSession = session.path();
        Respond(request, m_nBindResponse, {});
        return QDBusObjectPath(request);
    }

public:
    // Sends the signal for whatever session and id it is given, without checking that they were
    // ever bound. That lets a test send activations the client must ignore.
    void Activate(const QString& session, const QString& id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            kObject, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
            QStringLiteral("Activated"));
        // The types decide the signature: object path, string, 64-bit unsigned number, map. A
        // plain QString for the session would go out as a string and not as an object path.
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1234)
               << QVariantMap();
        m_bus.send(signal);
    }

private:
    // Builds the path from the caller's name and the handle_token it chose. The caller can work
    // out the same path beforehand and listen for the Response before it makes the call.
    static QString RequestPath(const QDBusMessage& call, const QVariantMap& options)
    {
        return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
            .arg(Sender(call.service()), options.value(QStringLiteral("handle_token")).toString());
    }
    // Answers a request with a Response signal on the request's own path. The signal is queued, so
    // the calling slot returns first and its reply with the path is sent ahead of it.
    void Respond(const QString& request, uint response, const QVariantMap& results)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        signal << response << results;
        // After the reply, as a real portal answers once the user or desktop has acted.
        QMetaObject::invokeMethod(
            this, [this, signal] { m_bus.send(signal); }, Qt::QueuedConnection);
    }

    QDBusConnection m_bus;
};

} // namespace

// The bus is started once for all tests, while init() and cleanup() give each test, and each row
// of its table, a fake portal with empty records and a response of 0.
class TestGlobalShortcutPortal : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aKeyIsBoundInASessionOfItsOwn();
    void onlyTheBoundSessionsKeyCounts_data();
    void onlyTheBoundSessionsKeyCounts();
    void aRefusalKeepsTheKeyBoundBefore_data();
    void aRefusalKeepsTheKeyBoundBefore();
    void noKeyClosesTheSession();
    void noPortalOnTheBus();

private:
    /// Binds the keys and waits for the answer.
    std::optional<EBind> Bind(CGlobalShortcutPortal& shortcut, const QKeySequence& keys);

    CPrivateBus m_bus;
    // Declared after the bus, so it is destroyed before the bus it talks over.
    std::unique_ptr<CFakeShortcutsPortal> m_pPortal;
};

void TestGlobalShortcutPortal::initTestCase()
{
    // Qt D-Bus has to know both the structure and the list of it before it can match a call to
    // BindShortcuts, so this precedes the export in init().
    qDBusRegisterMetaType<SFakeShortcut>();
    qDBusRegisterMetaType<QList<SFakeShortcut>>();
    // A machine without the daemon skips the tests; a daemon that is there but does not start is a
    // failure.
    const CPrivateBus::EStart started = m_bus.Start();
    if (started == CPrivateBus::EStart::NoDaemon)
        QSKIP("dbus-daemon is not installed");
    QVERIFY(started == CPrivateBus::EStart::Started);
}

void TestGlobalShortcutPortal::init()
{
    m_pPortal = std::make_unique<CFakeShortcutsPortal>(m_bus.Portal());
    QVERIFY(m_bus.Portal().registerObject(kObject, m_pPortal.get(),
                                          QDBusConnection::ExportAllSlots |
                                              QDBusConnection::ExportAllProperties));
    // The name is claimed last, so whoever sees the service on the bus also finds its object.
    QVERIFY(m_bus.Portal().registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
}

void TestGlobalShortcutPortal::cleanup()
{
    // Qt Test calls this after a failed test too. Giving up the name comes first, so no new caller
    // finds a portal that is being taken apart; in noPortalOnTheBus it is already gone, and the
    // result is not looked at.
    m_bus.Portal().unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    for (const QString& session : std::as_const(m_pPortal->m_sessions))
        m_bus.Portal().unregisterObject(session);
    m_bus.Portal().unregisterObject(kObject);
    m_pPortal.reset();
}

std::optional<EBind> TestGlobalShortcutPortal::Bind(CGlobalShortcutPortal& shortcut,
                                                    const QKeySequence& keys)
{
    // The spy has to exist before Bind() is called, as the answer may be emitted during the call
    // itself.
    QSignalSpy done(&shortcut, &CGlobalShortcut::BindDone);
    shortcut.Bind(keys);
    // wait() returns only for a signal that comes after it starts. One already recorded would be
    // missed and cost five seconds, so the list is looked at first. An empty optional equals no
    // EBind, so a missing answer fails the caller's comparison.
    if (done.isEmpty() && !done.wait(5000))
        return std::nullopt;
    return done.first().first().value<EBind>();
}

void TestGlobalShortcutPortal::aKeyIsBoundInASessionOfItsOwn()
{
    CGlobalShortcutPortal shortcut;
    // Offered() waits for its answer, which the fake portal gives on this thread's loop.
    bool offered = false;
    std::unique_ptr<QThread> asking(QThread::create([&] { offered = shortcut.Offered(); }));
    asking->start();
    // QTRY_VERIFY runs the event loop between its looks at the thread, and that is what lets the
    // fake portal answer. The flag is read only after the thread has finished.
    QTRY_VERIFY(asking->isFinished());
    QVERIFY(offered);
    QCOMPARE(Bind(shortcut, QKeySequence(QStringLiteral("Meta+Shift+T"))), EBind::Bound);
    QCOMPARE(shortcut.Keys(), QKeySequence(QStringLiteral("Meta+Shift+T")));
    QCOMPARE(m_pPortal->m_sessions.size(), 1);
    QCOMPARE(m_pPortal->m_strBoundSession, m_pPortal->m_sessions.first());
    QCOMPARE(m_pPortal->m_bound.size(), 1);
    const SFakeShortcut& bound = m_pPortal->m_bound.first();
    // The id comes back in the Activated signal, where onlyTheBoundSessionsKeyCounts sends the
    // same text.
    QCOMPARE(bound.id, QStringLiteral("select-region"));
    QCOMPARE(bound.properties.value(QStringLiteral("preferred_trigger")).toString(),
             QStringLiteral("SHIFT+LOGO+t"));
    QCOMPARE(bound.properties.value(QStringLiteral("description")).toString(),
             QStringLiteral("Select Region"));

    // Another key: a session of its own, and the old one goes once the new one is bound.
    QCOMPARE(Bind(shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+K"))), EBind::Bound);
    QCOMPARE(m_pPortal->m_sessions.size(), 2);
    // Close travels over the bus and may arrive after BindDone, so the list is polled. It must
    // hold the first session only, not the one just bound.
    QTRY_COMPARE(m_pPortal->m_closed, QStringList{m_pPortal->m_sessions.first()});
}

void TestGlobalShortcutPortal::onlyTheBoundSessionsKeyCounts_data()
{
    QTest::addColumn<bool>("ownSession");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("activations");
    QTest::newRow("ours") << true << QStringLiteral("select-region") << 1;
    QTest::newRow("another session") << false << QStringLiteral("select-region") << 0;
    // The session alone is not enough: with the right session but a foreign id the count stays 0.
    QTest::newRow("another shortcut") << true << QStringLiteral("something-else") << 0;
}

void TestGlobalShortcutPortal::onlyTheBoundSessionsKeyCounts()
{
    QFETCH(bool, ownSession);
    QFETCH(QString, id);
    QFETCH(int, activations);
    CGlobalShortcutPortal shortcut;
    // Has to come before Activate(), as the bind is what sets m_strBoundSession.
    QCOMPARE(Bind(shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+K"))), EBind::Bound);
    QSignalSpy activated(&shortcut, &CGlobalShortcut::Activated);
    m_pPortal->Activate(ownSession ? m_pPortal->m_strBoundSession
                                   : QStringLiteral("/org/freedesktop/portal/desktop/session/x/y"),
                        id);
    // The signal comes over the bus: a key that counts has come within this time.
    activated.wait(activations ? 5000 : 500);
    // The count decides, not the result of wait(). Rows that expect 0 use up the full 500 ms, so a
    // signal wrongly let through has time to show up.
    QCOMPARE(activated.size(), activations);
}

void TestGlobalShortcutPortal::aRefusalKeepsTheKeyBoundBefore_data()
{
    QTest::addColumn<uint>("response");
    QTest::newRow("the user said no") << 1u;
    QTest::newRow("the desktop failed") << 2u;
}

void TestGlobalShortcutPortal::aRefusalKeepsTheKeyBoundBefore()
{
    QFETCH(uint, response);
    CGlobalShortcutPortal shortcut;
    QCOMPARE(Bind(shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+K"))), EBind::Bound);
    // A copy, as the refused bind below replaces m_strBoundSession with the session that is about
    // to go.
    const QString first = m_pPortal->m_strBoundSession;
    m_pPortal->m_nBindResponse = response;
    // Both codes, 1 and 2, must come out as NotOffered; the client makes no difference between
    // them here.
    QCOMPARE(Bind(shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+M"))), EBind::NotOffered);
    QCOMPARE(shortcut.Keys(), QKeySequence(QStringLiteral("Ctrl+Alt+K")));
    // The refused session goes, the bound one stays and its key still counts.
    QTRY_COMPARE(m_pPortal->m_closed, QStringList{m_pPortal->m_sessions.last()});
    QSignalSpy activated(&shortcut, &CGlobalShortcut::Activated);
    m_pPortal->Activate(first, QStringLiteral("select-region"));
    QVERIFY(activated.wait(5000));
}

void TestGlobalShortcutPortal::noKeyClosesTheSession()
{
    CGlobalShortcutPortal shortcut;
    QCOMPARE(Bind(shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+K"))), EBind::Bound);
    // An empty sequence means no key. It is reported as Bound, so callers tell it from a real
    // binding by Keys() being empty.
    QCOMPARE(Bind(shortcut, QKeySequence()), EBind::Bound);
    QVERIFY(shortcut.Keys().isEmpty());
    // Holds once each session created has been closed, in the order of creation.
    QTRY_COMPARE(m_pPortal->m_closed, m_pPortal->m_sessions);
    QSignalSpy activated(&shortcut, &CGlobalShortcut::Activated);
    // The portal still remembers the path of the closed session, so this imitates a late signal
    // for it, which must not count.
    m_pPortal->Activate(m_pPortal->m_strBoundSession, QStringLiteral("select-region"));
    activated.wait(500);
    QCOMPARE(activated.size(), 0);
}

void TestGlobalShortcutPortal::noPortalOnTheBus()
{
    // init() has already claimed the name. Giving it up leaves a running bus on which nobody
    // answers to it.
    m_bus.Portal().unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    CGlobalShortcutPortal shortcut;
    // Called directly on this thread, unlike in aKeyIsBoundInASessionOfItsOwn: no fake portal has
    // to answer from this thread's loop.
    QVERIFY(!shortcut.Offered());
    QCOMPARE(Bind(shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+K"))), EBind::NotOffered);
    QVERIFY(shortcut.Keys().isEmpty());
}

QTEST_GUILESS_MAIN(TestGlobalShortcutPortal)
#include "tst_globalshortcutportal.moc"
