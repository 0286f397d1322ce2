/*
 * Tests how the main dialog deals with its global shortcut, the tray and starting at login. A
 * fixture creates the dialog from a given settings text, and a callback hands it a fake shortcut
 * or a start option during creation. The tests then press the fake key, trigger system menu
 * entries or call the timer handler directly, and look at timers, hints, stored settings and
 * files. Modal windows block their caller, so their answer is set up before they open. The
 * configuration folder is redirected for each test, which keeps the login entry out of the user's
 * own.
 */
#include "FakeShortcut.h"
#include "support/DialogFixture.h"

#include "control/ShortcutDialog.h"
#include "platform/Autostart.h"
#include "res/Texts.h"
#include "vob/MessageBox.h"

#include <QFile>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

using EBind = Platform::CGlobalShortcut::EBind;
using Test::CDialogFixture;
using Test::FindAction;

namespace {

/// Creates the fixture's dialog with the fake as its global key; the fake stays the
/// dialog's, the pointer to it is returned.
CFakeShortcut* CreateWithShortcut(CDialogFixture& fixture, EBind answer = EBind::Bound)
{
    // Filled in by the callback, which runs inside Create(), so it is set by the time it is
    // returned.
    CFakeShortcut* fake = nullptr;
    fixture.Create(nullptr, [&](CScreenOCRDlg& dialog) {
        auto shortcut = std::make_unique<CFakeShortcut>(answer);
        // Taken before the move, after which the unique_ptr is null. The pointer is valid for as
        // long as the dialog keeps the fake.
        fake = shortcut.get();
        dialog.SetGlobalShortcut(std::move(shortcut));
    });
    return fake;
}

QString StoredShortcut(const CDialogFixture& fixture)
{
    // A separate profile object on the same path, so the value comes from what was stored and not
    // from the dialog's own state.
    const Vob::CProfile reader(fixture.SettingsPath());
    // The default tells a missing entry from an empty one: a removed shortcut is stored as an
    // empty string.
    return reader.GetProfileString(QStringLiteral("Settings"), QStringLiteral("Shortcut"),
                                   QStringLiteral("(absent)"));
}

} // namespace

class TestTrayAndShortcut : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storedShortcutIsBoundAtStart_data();
    void storedShortcutIsBoundAtStart();
    void aStoredKeyHeldElsewhereIsToldAtStart();
    void theKeyStartsSelectRegionUnlessBusy();
    void theShortcutEntryStoresWhatWasBound_data();
    void theShortcutEntryStoresWhatWasBound();
    void keepInTrayWithoutATrayKeepsTheWindowAndSaysSoOnce();
    void startInTrayWithoutATrayShowsTheDialog();
    void startAtLoginFollowsTheEntryFile();

private:
    std::unique_ptr<QTemporaryDir> m_config;
    // The variable's value before the test, put back by cleanup().
    QByteArray m_oldConfig;
};

void TestTrayAndShortcut::init()
{
    // The autostart entry goes to a folder of the test's own.
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    // A new folder for every test function and data row, so no login entry carries over.
    m_config = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
}

void TestTrayAndShortcut::cleanup()
{
    // A failed check returns early and can leave a modal window open, which would get in the way
    // of the next test.
    Test::CloseModalWindows();
    // Restored before the folder is deleted, so the variable does not name a folder that is gone.
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    m_config.reset();
}

void TestTrayAndShortcut::storedShortcutIsBoundAtStart_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("asked"); // portable text; empty: nothing asked
    QTest::newRow("none stored") << QByteArray("[Settings]\nShowWelcome=0\n") << QString();
    // An empty entry means the user removed the shortcut. Like a missing one, it must not lead to
    // a request.
    QTest::newRow("removed") << QByteArray("[Settings]\nShowWelcome=0\nShortcut=\n") << QString();
    QTest::newRow("Super+Shift+T")
        << QByteArray("[Settings]\nShowWelcome=0\nShortcut=Meta+Shift+T\n")
        << QStringLiteral("Meta+Shift+T");
    QTest::newRow("not a key") << QByteArray("[Settings]\nShowWelcome=0\nShortcut=Ctrl+Bogus\n")
                               << QString();
    // "T" is a valid key sequence, yet binding it would take the letter from typing, so a stored
    // value gets the same check as a pressed key.
    QTest::newRow("a letter alone")
        << QByteArray("[Settings]\nShowWelcome=0\nShortcut=T\n") << QString();
}

void TestTrayAndShortcut::storedShortcutIsBoundAtStart()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, asked);
    CDialogFixture fixture(settings);
    CFakeShortcut* fake = CreateWithShortcut(fixture);
    if (asked.isEmpty()) {
        QVERIFY(fake->Asked().isEmpty());
        return;
    }
    // One request at start, not a second one from another path through the start-up.
    QCOMPARE(fake->Asked().size(), 1);
    QCOMPARE(fake->Asked().first().toString(QKeySequence::PortableText), asked);
}

void TestTrayAndShortcut::aStoredKeyHeldElsewhereIsToldAtStart()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\nShortcut=Ctrl+Alt+K\n");
    CreateWithShortcut(fixture, EBind::Taken);
    // Calls the handler directly instead of waiting for the timer; the message about the taken key
    // is shown from there.
    fixture.Dialog().OnTimer(CScreenOCRDlg::TIMER_WELCOME_HINT);
    QVERIFY2(fixture.ShownHint().contains(QStringLiteral("Ctrl+Alt+K is held by another program")),
             qPrintable(fixture.ShownHint()));
    // Nothing is stored over it: the next start tries the key again.
    QCOMPARE(StoredShortcut(fixture), QStringLiteral("Ctrl+Alt+K"));
}

void TestTrayAndShortcut::theKeyStartsSelectRegionUnlessBusy()
{
    CDialogFixture fixture(Test::ScanSettings(false));
    CFakeShortcut* fake = CreateWithShortcut(fixture);
    CScreenOCRDlg& dialog = fixture.Dialog();

    // In a modal window the key does nothing, as a request on the command channel.
    Test::CModalAnswer answer([&](QWidget& box) {
        fake->Press();
        // Lets anything the press may have queued run before the timer is checked.
        QCoreApplication::processEvents();
        QVERIFY(!dialog.IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));
        // Closing the box is what lets the blocked MessageBox call return.
        box.close();
    });
    Vob::MessageBox(&dialog, QStringLiteral("modal"), QMessageBox::Information);
    // Without this, a callback that never ran would pass unnoticed together with the checks inside
    // it.
    QCOMPARE(answer.Answered(), 1);
    // The press is dropped, not saved up until the box has closed.
    QVERIFY(!dialog.IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));

    fake->Press();
    // The same press outside a modal window starts the selection timer and hides the dialog.
    QVERIFY(dialog.IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));
    QVERIFY(dialog.isHidden());

    // A scan under way (the foreground window): the key does not start another.
    dialog.KillTimer(CScreenOCRDlg::TIMER_START_SELECTION);
    // A second dialog, since the first one is hidden by the selection it just began.
    CDialogFixture second(Test::ScanSettings(false));
    CFakeShortcut* secondKey = CreateWithShortcut(second);
    second.Dialog().RunSource(Res::ID_SOURCE_FOREGROUND);
    // Confirms the scan is still running; otherwise the check after the press would not test the
    // busy case.
    QVERIFY(second.Dialog().IsBusy());
    secondKey->Press();
    QVERIFY(!second.Dialog().IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));
}

void TestTrayAndShortcut::theShortcutEntryStoresWhatWasBound_data()
{
    QTest::addColumn<EBind>("answer");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored");
    QTest::newRow("bound") << EBind::Bound << int(Qt::Key_M) << QStringLiteral("Ctrl+Alt+M");
    // The key is refused, so the setting keeps the shortcut that was bound at start.
    QTest::newRow("held elsewhere")
        << EBind::Taken << int(Qt::Key_M) << QStringLiteral("Ctrl+Alt+K");
    // Expected as an empty string, not as "(absent)": the entry stays in the settings without a
    // value.
    QTest::newRow("removed") << EBind::Bound << int(Qt::Key_Backspace) << QString();
}

void TestTrayAndShortcut::theShortcutEntryStoresWhatWasBound()
{
    QFETCH(EBind, answer);
    QFETCH(int, key);
    QFETCH(QString, stored);
    CDialogFixture fixture("[Settings]\nShowWelcome=0\nShortcut=Ctrl+Alt+K\n");
    CFakeShortcut* fake = CreateWithShortcut(fixture);
    // Set after creation, so the stored Ctrl+Alt+K is bound at start in every row and the answer
    // applies to the dialog's request alone.
    fake->SetAnswer(answer);
    Test::CModalAnswer answerDialog([&](QWidget& window) {
        // Gives null for any other window, so the check below also proves that the menu entry
        // opened the shortcut dialog.
        auto* dialog = qobject_cast<CShortcutDlg*>(&window);
        QVERIFY(dialog);
        // Backspace stands alone because it means "remove"; the letter rows need Ctrl+Alt to be
        // accepted as a shortcut.
        const Qt::KeyboardModifiers modifiers =
            key == Qt::Key_Backspace ? Qt::NoModifier : Qt::ControlModifier | Qt::AltModifier;
        QTest::keyClick(dialog, Qt::Key(key), modifiers);
        // A key not given leaves the dialog open, saying why; Esc ends it then.
        if (dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Returns once the dialog has been closed by the callback above, so the stored value can be
    // read right after it.
    fixture.Dialog().OnSysCommand(CScreenOCRDlg::IDM_KEYBOARD_SHORTCUT);
    QCOMPARE(answerDialog.Answered(), 1);
    QCOMPARE(StoredShortcut(fixture), stored);
}

void TestTrayAndShortcut::keepInTrayWithoutATrayKeepsTheWindowAndSaysSoOnce()
{
    // The whole test rests on there being no tray. On a platform with one it fails here with a
    // clear message.
    QVERIFY2(!QSystemTrayIcon::isSystemTrayAvailable(), "the test platform offers a tray");
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    QAction* keep = FindAction(dialog.SystemMenu(), CScreenOCRDlg::IDM_KEEP_IN_TRAY);
    QVERIFY(keep);
    QVERIFY(!keep->isChecked());
    // The wish is stored and the entry checked even though there is no tray; the hint tells the
    // user why nothing else changes.
    keep->trigger();
    QCOMPARE(fixture.Stored("Settings", "KeepInTray"), 1);
    QVERIFY(keep->isChecked());
    QVERIFY2(fixture.ShownHint().contains(QStringLiteral("no tray")),
             qPrintable(fixture.ShownHint()));
    QVERIFY(!dialog.TrayIcon());
    // Empties the recorded hint, so the check below sees new ones alone.
    fixture.ForgetHint();
    // Off and on again: the second step repeats the situation that brought the hint, and it must
    // stay silent this time.
    keep->trigger();
    keep->trigger();
    QCOMPARE(fixture.ShownHint(), QString());
    // With nowhere to go, Esc ends the program as ever.
    dialog.reject();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.IsInTray());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestTrayAndShortcut::startInTrayWithoutATrayShowsTheDialog()
{
    // The welcome is switched on here, and the message about the missing tray must show all the
    // same.
    CDialogFixture fixture("[Settings]\nShowWelcome=1\n");
    // Set in the creation callback, since the option has to be known when the dialog decides
    // whether to show itself.
    fixture.Create(nullptr, [](CScreenOCRDlg& dialog) { dialog.SetStartInTray(true); });
    CScreenOCRDlg& dialog = fixture.Dialog();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.IsInTray());
    dialog.OnTimer(CScreenOCRDlg::TIMER_WELCOME_HINT);
    QVERIFY2(fixture.ShownHint().contains(QStringLiteral("no tray")),
             qPrintable(fixture.ShownHint()));
}

void TestTrayAndShortcut::startAtLoginFollowsTheEntryFile()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    QAction* login = FindAction(dialog.SystemMenu(), CScreenOCRDlg::IDM_START_AT_LOGIN);
    QVERIFY(login);
    const QString entry = Platform::Autostart::EntryPath();
    // Guards the steps below: they create and delete this file, so it has to lie in the test's
    // folder.
    QVERIFY2(entry.startsWith(m_config->path()), qPrintable(entry));

    login->trigger();
    QVERIFY(QFile::exists(entry));
    QVERIFY(login->isChecked());
    // Removed by hand: the menu shows it off when it opens next.
    QVERIFY(QFile::remove(entry));
    // Stands in for opening the menu, which is when the check mark is read again from the file.
    emit dialog.SystemMenu().aboutToShow();
    QVERIFY(!login->isChecked());
    // Works from the refreshed state: the entry is off, so triggering it creates the file. With a
    // stale check mark it would switch off instead.
    login->trigger();
    QVERIFY(QFile::exists(entry));
    login->trigger();
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!login->isChecked());
}

QTEST_MAIN(TestTrayAndShortcut)
#include "tst_trayandshortcut.moc"
