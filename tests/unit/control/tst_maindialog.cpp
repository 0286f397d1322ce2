/*
 * Runs the main dialog against a prepared settings file and checks its window, its menus, its
 * timers and what it writes back. The settings text goes into a CDialogFixture, Create() builds
 * the dialog that reads it, and the test then triggers menu actions or calls the handlers
 * directly. Results are taken from the dialog's state and, for stored values, from the file
 * itself. The settings therefore have to be in place before Create() is called. Each test makes
 * its own fixture, so no test relies on settings left by another.
 */
#include "support/DialogFixture.h"

#include "control/BalloonTip.h"
#include "control/MenuButton.h"
#include "res/Texts.h"
#include "vob/DialogUnits.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using Test::CDialogFixture;
using Test::FindAction;

class TestMainDialog : public QObject
{
    Q_OBJECT
private slots:
    void showsTheDesignedWindow();
    void settingsAreReadAtStart_data();
    void settingsAreReadAtStart();
    void toggleWritesAtOnceAndMovesTheCheckMark_data();
    void toggleWritesAtOnceAndMovesTheCheckMark();
    void storedPositionIsRestoredAndFitted_data();
    void storedPositionIsRestoredAndFitted();
    void sourceChoiceArmsItsTimer_data();
    void sourceChoiceArmsItsTimer();
    void unknownTimerChangesNothing();
    void destroyingTheWindowSavesItsPosition();
    void settingsThatCannotBeStoredAreToldOnce();
    void lineBreakChoiceIsReadStoredAndChecked_data();
    void lineBreakChoiceIsReadStoredAndChecked();
};

// The user is told about a failed save once, with the path of the file, and not again at the next
// failure. The choice itself still takes effect in the running program.
void TestMainDialog::settingsThatCannotBeStoredAreToldOnce()
{
    CDialogFixture fixture;
    // A folder in the settings file's place: nothing can be stored, also for root.
    fixture.CloseSettings();
    // The settings are closed before this and opened again after it, so the dialog meets the
    // folder from its very start. mkdir would fail if a file of that name existed.
    QVERIFY(QDir().mkdir(fixture.SettingsPath()));
    fixture.OpenSettings();
    CScreenOCRDlg& dialog = fixture.Create();
    // Clears any balloon from the start, so the one seen next must come from the failed save.
    dialog.HideHint();

    FindAction(dialog.SystemMenu(), CScreenOCRDlg::IDM_SHOW_DIALOG)->trigger();
    QVERIFY(dialog.ToolTip()->isVisible());
    QVERIFY2(dialog.ToolTip()->Text().contains(fixture.SettingsPath()),
             qPrintable(dialog.ToolTip()->Text()));
    QVERIFY(dialog.ShowDialogAfterScan()); // it applies for this session

    dialog.HideHint();
    // This second change cannot be stored either, but now no balloon may appear.
    FindAction(dialog.SystemMenu(), CScreenOCRDlg::IDM_SHOW_DIALOG)->trigger();
    QVERIFY(!dialog.ToolTip()->isVisible());
}

void TestMainDialog::lineBreakChoiceIsReadStoredAndChecked_data()
{
    // Byte array columns need an explicit QByteArray in their rows, because QTest stores a plain
    // literal as a QString, which would not match the column type.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("atStart");
    QTest::addColumn<int>("choose");
    QTest::addColumn<QString>("stored");
    QTest::newRow("absent reads keep; paragraphs chosen")
        << QByteArray() << int(CScreenOCRDlg::IDM_LINE_BREAKS_KEEP)
        << int(CScreenOCRDlg::IDM_LINE_BREAKS_PARAGRAPHS) << QStringLiteral("paragraphs");
    QTest::newRow("single read; keep chosen")
        << QByteArray("[Settings]\nLineBreaks=single\n")
        << int(CScreenOCRDlg::IDM_LINE_BREAKS_SINGLE) << int(CScreenOCRDlg::IDM_LINE_BREAKS_KEEP)
        << QStringLiteral("keep");
    // An unknown word is read like a missing entry and gives keep. In every row the chosen entry
    // differs from the one at the start, so the check mark has to move.
    QTest::newRow("garbage reads keep; single chosen")
        << QByteArray("[Settings]\nLineBreaks=sideways\n")
        << int(CScreenOCRDlg::IDM_LINE_BREAKS_KEEP) << int(CScreenOCRDlg::IDM_LINE_BREAKS_SINGLE)
        << QStringLiteral("single");
}

void TestMainDialog::lineBreakChoiceIsReadStoredAndChecked()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, atStart);
    QFETCH(int, choose);
    QFETCH(QString, stored);
    CDialogFixture fixture(settings);
    CScreenOCRDlg& dialog = fixture.Create();
    QMenu& menu = dialog.LineBreakMenu();
    // Returns the command of the checked entry if there is exactly one. Otherwise it returns the
    // negative count, 0 for none or -2 for two, so a broken exclusive choice shows up in the
    // comparison.
    const auto checked = [&] {
        int id = 0, count = 0;
        for (QAction* action : menu.actions()) {
            if (action->isChecked()) {
                id = action->data().toInt();
                ++count;
            }
        }
        return count == 1 ? id : -count;
    };
    QCOMPARE(checked(), atStart);
    QVERIFY(dialog.SystemMenu().actions().contains(menu.menuAction()));

    FindAction(menu, choose)->trigger();
    QCOMPARE(checked(), choose);
    // A separate profile reads the file while the dialog is still open, which proves that the
    // choice was written at once.
    const Vob::CProfile reader(fixture.SettingsPath());
    QCOMPARE(reader.GetProfileString(QStringLiteral("Settings"), QStringLiteral("LineBreaks")),
             stored);
}

void TestMainDialog::showsTheDesignedWindow()
{
    CDialogFixture fixture;
    CScreenOCRDlg& dialog = fixture.Create();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Quillion"));
    QCOMPARE(dialog.SourceButton().text(), QStringLiteral("Select Region..."));
    QVERIFY(dialog.isVisible());
    const Vob::CDialogUnits units(dialog.font());
    // The size is given in dialog units, which depend on the font, so the expected pixels are
    // computed from the dialog's own font and not written down.
    QCOMPARE(dialog.size(), units.Size(109, 25));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QVERIFY(
        !(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!dialog.windowIcon().isNull());
    QVERIFY(dialog.WorkArea().isValid());
}

// An entry that is absent or unreadable gives its default: off for ShowDialog, on for ShowWelcome.
void TestMainDialog::settingsAreReadAtStart_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("showDialog");
    QTest::addColumn<bool>("showWelcome");
    QTest::newRow("first start") << QByteArray() << false << true;
    QTest::newRow("both set") << QByteArray("[Settings]\nShowDialog=1\nShowWelcome=1\n") << true
                              << true;
    QTest::newRow("both off") << QByteArray("[Settings]\nShowDialog=0\nShowWelcome=0\n") << false
                              << false;
    // ShowWelcome is not in this text, so its default, on, is expected next to the -7 that counts
    // as on.
    QTest::newRow("any non-zero is on")
        << QByteArray("[Settings]\nShowDialog=-7\n") << true << true;
    // "on" is not a number, and 99999999999 is beyond the 2147483647 that a 32-bit int can hold,
    // so both entries fall back to their defaults.
    QTest::newRow("garbage reads the defaults")
        << QByteArray("[Settings]\nShowDialog=on\nShowWelcome=99999999999\n") << false << true;
}

// Compares the dialog's value and the check mark in the menu separately, since the two could
// disagree.
void TestMainDialog::settingsAreReadAtStart()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, showDialog);
    QFETCH(bool, showWelcome);
    CDialogFixture fixture(settings);
    CScreenOCRDlg& dialog = fixture.Create();
    QCOMPARE(dialog.ShowDialogAfterScan(), showDialog);
    QCOMPARE(dialog.ShowWelcomeHint(), showWelcome);
    QCOMPARE(FindAction(dialog.SystemMenu(), CScreenOCRDlg::IDM_SHOW_DIALOG)->isChecked(),
             showDialog);
    QCOMPARE(FindAction(dialog.SystemMenu(), CScreenOCRDlg::IDM_SHOW_WELCOME)->isChecked(),
             showWelcome);
}

void TestMainDialog::toggleWritesAtOnceAndMovesTheCheckMark_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("initially");
    QTest::newRow("show dialog") << int(CScreenOCRDlg::IDM_SHOW_DIALOG) << QByteArray("ShowDialog")
                                 << false;
    QTest::newRow("welcome hint") << int(CScreenOCRDlg::IDM_SHOW_WELCOME)
                                  << QByteArray("ShowWelcome") << true;
}

// Switches the setting twice, first through the menu entry and then through the command handler,
// and ends where it began. ShowDialog goes from off to 1 and back to 0, ShowWelcome from on to 0
// and back to 1.
void TestMainDialog::toggleWritesAtOnceAndMovesTheCheckMark()
{
    QFETCH(int, command);
    QFETCH(QByteArray, entry);
    QFETCH(bool, initially);
    CDialogFixture fixture;
    CScreenOCRDlg& dialog = fixture.Create();
    QAction* action = FindAction(dialog.SystemMenu(), command);
    QVERIFY(action);
    // Stored gives -999 for an entry that is not in the file. The defaults must be applied without
    // being written.
    QCOMPARE(fixture.Stored("Settings", entry.constData()), -999); // nothing written at start

    // Through the menu itself, as the user does it.
    action->trigger();
    QCOMPARE(fixture.Stored("Settings", entry.constData()), initially ? 0 : 1);
    QCOMPARE(action->isChecked(), !initially);

    // No click flips the check mark on this route, so the command has to move it itself.
    dialog.OnSysCommand(command);
    QCOMPARE(fixture.Stored("Settings", entry.constData()), initially ? 1 : 0);
    QCOMPARE(action->isChecked(), initially);
}

void TestMainDialog::storedPositionIsRestoredAndFitted_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("restored"); // at exactly the stored place
    QTest::newRow("100, 100") << QByteArray("[WindowPos]\nX=100\nY=100\n") << true;
    // One negative coordinate is enough to reject the whole position, although X alone would be
    // usable.
    QTest::newRow("negative Y is not applied") << QByteArray("[WindowPos]\nX=100\nY=-1\n") << false;
    QTest::newRow("off every screen") << QByteArray("[WindowPos]\nX=50000\nY=50000\n") << false;
}

void TestMainDialog::storedPositionIsRestoredAndFitted()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, restored);
    CDialogFixture fixture(settings);
    CScreenOCRDlg& dialog = fixture.Create();
    // The available geometry leaves out the space taken by panels and task bars, so the fitted
    // window must not lie under them.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // A rejected position has no fixed substitute in this test; it is enough that the window is at
    // neither of the unusable places.
    if (restored)
        QCOMPARE(dialog.pos(), QPoint(100, 100));
    else
        QVERIFY(dialog.pos() != QPoint(100, -1) && dialog.pos() != QPoint(50000, 50000));
    // Fitted once more when the frame is known, shortly after the window shows.
    QTRY_VERIFY_WITH_TIMEOUT(area.contains(dialog.frameGeometry()), 2000);
}

// A menu result of 0 means that the main part of the button was pressed; it acts like the choice
// of a region. The clipboard source without a picture starts nothing and leaves the dialog
// visible.
void TestMainDialog::sourceChoiceArmsItsTimer_data()
{
    QTest::addColumn<int>("menuResult");
    QTest::addColumn<int>("timer"); // 0: none
    QTest::addColumn<bool>("hidden");
    QTest::newRow("main part") << 0 << int(CScreenOCRDlg::TIMER_START_SELECTION) << true;
    QTest::newRow("select region")
        << int(Res::ID_SOURCE_REGION) << int(CScreenOCRDlg::TIMER_START_SELECTION) << true;
    QTest::newRow("foreground window")
        << int(Res::ID_SOURCE_FOREGROUND) << int(CScreenOCRDlg::TIMER_FOREGROUND_WINDOW) << true;
    QTest::newRow("clipboard without picture") << int(Res::ID_SOURCE_CLIPBOARD) << 0 << false;
}

void TestMainDialog::sourceChoiceArmsItsTimer()
{
    QFETCH(int, menuResult);
    QFETCH(int, timer);
    QFETCH(bool, hidden);
    // The clipboard is shared with the rest of the desktop and may hold a picture, which would
    // spoil the row that expects none.
    QGuiApplication::clipboard()->clear();
    CDialogFixture fixture;
    CScreenOCRDlg& dialog = fixture.Create();
    // Sets the result that the button's menu would leave behind, so OnOK can be tested without
    // opening the menu.
    dialog.SourceButton().m_nMenuResult = menuResult;
    dialog.OnOK();
    QCOMPARE(dialog.isHidden(), hidden);
    // Looks at both timers in every row, so a wrong one running beside the right one is noticed.
    // The 0 in the clipboard row matches neither, which requires both to be idle.
    for (int id :
         {int(CScreenOCRDlg::TIMER_START_SELECTION), int(CScreenOCRDlg::TIMER_FOREGROUND_WINDOW)})
        QCOMPARE(dialog.IsTimerActive(id), id == timer);
}

// The handler is called directly with numbers it does not know. It must neither hide the window
// nor start a capture timer.
void TestMainDialog::unknownTimerChangesNothing()
{
    CDialogFixture fixture;
    CScreenOCRDlg& dialog = fixture.Create();
    dialog.OnTimer(4710);
    dialog.OnTimer(4715);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));
    QVERIFY(!dialog.IsTimerActive(CScreenOCRDlg::TIMER_FOREGROUND_WINDOW));
}

void TestMainDialog::destroyingTheWindowSavesItsPosition()
{
    // The stored place differs from the one moved to below, so finding 140 and 110 in the file
    // proves a new write and not the old values.
    CDialogFixture fixture("[WindowPos]\nX=120\nY=90\n");
    CScreenOCRDlg& dialog = fixture.Create();
    dialog.move(140, 110);
    // After this call only the fixture is used, which reads the position back from the file.
    dialog.DestroyWindow();
    QCOMPARE(fixture.Stored("WindowPos", "X"), 140);
    QCOMPARE(fixture.Stored("WindowPos", "Y"), 110);
}

QTEST_MAIN(TestMainDialog)
#include "tst_maindialog.moc"
