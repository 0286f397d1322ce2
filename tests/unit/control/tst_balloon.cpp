/*
 * Checks the dialog's hint balloon and the source button it points at: where the balloon stands,
 * how long it stays, what hides it and which uses of the button start a selection. Hints come and
 * go with the dialog's timers, which the tests either wait out or trigger through OnTimer(). A
 * started selection shows in a hidden dialog with TIMER_START_SELECTION running. Apart from the
 * welcome test, those that open a dialog switch the welcome hint off, so that it cannot mix with
 * their own.
 */
#include "support/DialogFixture.h"

#include "control/BalloonTip.h"
#include "control/MenuButton.h"
#include "res/Texts.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

using Test::CDialogFixture;
using Test::FindAction;
using Test::OnNextMenu;

class TestBalloon : public QObject
{
    Q_OBJECT
private slots:
    void stemPointsThreeQuartersAlongTheButton_data();
    void stemPointsThreeQuartersAlongTheButton();
    void welcomeHintFollowsTheSetting_data();
    void welcomeHintFollowsTheSetting();
    void laterHintReplacesAndRestartsItsTime();
    void hideTimerKeepsFiring();
    void inputHidesAShownHint_data();
    void inputHidesAShownHint();
    void enterOnTheButtonOpensTheMenuAndStartsNothing();
    void clipboardEntryNeedsAPicture();
    void mainPartAndRegionItemBothStartASelection();
    void balloonFlipsAboveNearTheScreenBottom();
    void longHintsAreShownWhole();
};

void TestBalloon::stemPointsThreeQuartersAlongTheButton_data()
{
    QTest::addColumn<QRect>("button");
    QTest::addColumn<QPoint>("stem");
    // x is 100 + 188 * 3 / 4 = 241 and y is 212 + 28 = 240, one more than QRect::bottom() gives.
    QTest::newRow("x 100-288, bottom 240") << QRect(100, 212, 188, 28) << QPoint(241, 240);
    // 7 * 3 / 4 is 5.25 and counts as 5, so x is 15. Dividing first would give 3 and be wrong.
    QTest::newRow("truncates toward zero") << QRect(10, 0, 7, 5) << QPoint(15, 5);
    // The offset is cut before it is added: 101 * 3 / 4 gives 75 and x is -225. Cutting the sum of
    // -224.25 would give -224.
    QTest::newRow("left monitor") << QRect(-300, -50, 101, 20) << QPoint(-225, -30);
}

void TestBalloon::stemPointsThreeQuartersAlongTheButton()
{
    QFETCH(QRect, button);
    QFETCH(QPoint, stem);
    QCOMPARE(CBalloonTip::StemPointFor(button), stem);
}

void TestBalloon::welcomeHintFollowsTheSetting_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("shown");
    // Empty settings stand for a first start, where the hint is on by default.
    QTest::newRow("first start") << QByteArray() << true;
    QTest::newRow("switched off") << QByteArray("[Settings]\nShowWelcome=0\n") << false;
}

void TestBalloon::welcomeHintFollowsTheSetting()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, shown);
    CDialogFixture fixture(settings);
    CScreenOCRDlg& dialog = fixture.Create();
    QCOMPARE(dialog.IsTimerActive(CScreenOCRDlg::TIMER_WELCOME_HINT), shown);
    // Time for the welcome timer to fire, or to show that nothing comes.
    QTest::qWait(300);
    QCOMPARE(dialog.ToolTip()->isVisible(), shown);
    if (shown) {
        QCOMPARE(dialog.ToolTip()->Text(), Res::LoadString(Res::IDS_WELCOME_HINT));
        // StemPointFor() is given the button in screen coordinates here, so its corner is mapped
        // first.
        const QRect button(dialog.SourceButton().mapToGlobal(QPoint(0, 0)),
                           dialog.SourceButton().size());
        QCOMPARE(dialog.ToolTip()->StemPoint(), CBalloonTip::StemPointFor(button));
        // The welcome timer has done its work once the hint is up and must not fire again.
        QVERIFY(!dialog.IsTimerActive(CScreenOCRDlg::TIMER_WELCOME_HINT));
    }
}

void TestBalloon::laterHintReplacesAndRestartsItsTime()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    QElapsedTimer clock;
    clock.start();
    dialog.ShowHint(QStringLiteral("first"));
    // The second hint starts about 3000 ms in, so it is due to go at about 9000 ms, while the
    // first would have gone at 6000 ms.
    QTest::qWait(3000);
    dialog.ShowHint(QStringLiteral("second"));
    QCOMPARE(dialog.ToolTip()->Text(), QStringLiteral("second"));
    QVERIFY(dialog.ToolTip()->isVisible());

    // Past the first hint's 6000 ms the second one is still up ...
    QTest::qWait(int(6500 - clock.elapsed()));
    QVERIFY(dialog.ToolTip()->isVisible());
    // ... and it goes 6000 ms after its own start.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.ToolTip()->isVisible(), 3000);
    // Due at 3000 + 6000 = 9000 ms; the bound leaves 100 ms of play for the timer.
    QVERIFY2(clock.elapsed() >= 8900, qPrintable(QString::number(clock.elapsed())));
}

void TestBalloon::hideTimerKeepsFiring()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    dialog.ShowHint(QStringLiteral("a hint"));
    dialog.OnTimer(CScreenOCRDlg::TIMER_HIDE_HINT);
    QVERIFY(!dialog.ToolTip()->isVisible());
    // Hiding does not stop this timer, unlike the welcome timer, so its handler must cope with a
    // balloon that is already hidden.
    QVERIFY(dialog.IsTimerActive(CScreenOCRDlg::TIMER_HIDE_HINT));
    dialog.OnTimer(CScreenOCRDlg::TIMER_HIDE_HINT); // nothing shown: harmless
    QVERIFY(!dialog.ToolTip()->isVisible());
}

void TestBalloon::inputHidesAShownHint_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("mouse move") << 0;
    QTest::newRow("mouse click") << 1;
    QTest::newRow("key press") << 2;
}

void TestBalloon::inputHidesAShownHint()
{
    QFETCH(int, kind);
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.ShowHint(QStringLiteral("a hint"));
    QVERIFY(dialog.ToolTip()->isVisible());
    // Input goes to the window handle and not to a widget, so it takes the way of real window
    // events. That needs the window on screen, hence the wait above.
    switch (kind) {
    case 0:
        QTest::mouseMove(dialog.windowHandle(), QPoint(5, 5));
        break;
    case 1:
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
        break;
    default:
        QTest::keyClick(dialog.windowHandle(), Qt::Key_A);
        break;
    }
    QTRY_VERIFY(!dialog.ToolTip()->isVisible());
}

void TestBalloon::enterOnTheButtonOpensTheMenuAndStartsNothing()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    dialog.SourceButton().setFocus();
    // Activation may take a few events; without the focus the Return key would not reach the
    // button.
    QTRY_COMPARE(QApplication::focusWidget(), &dialog.SourceButton());
    dialog.ShowHint(QStringLiteral("a hint"));

    bool opened = false;
    bool hintWhileOpen = false;
    // Has to be set before the key press, because the menu opens and closes within keyClick().
    OnNextMenu([&](QMenu& menu) {
        opened = &menu == dialog.SourceButton().Menu();
        hintWhileOpen = dialog.ToolTip()->isVisible();
    });
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    QVERIFY(opened);
    QVERIFY(hintWhileOpen);
    // 0 means that no entry was chosen.
    QCOMPARE(dialog.SourceButton().m_nMenuResult, 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));
}

void TestBalloon::clipboardEntryNeedsAPicture()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    // Opens the menu through the button, looks at the clipboard entry while it is open and returns
    // what it saw.
    const auto clipboardEntryEnabled = [&] {
        bool enabled = true;
        OnNextMenu([&](QMenu& menu) {
            enabled = FindAction(menu, Res::ID_SOURCE_CLIPBOARD)->isEnabled();
        });
        dialog.SourceButton().OnShowMenu();
        return enabled;
    };

    QGuiApplication::clipboard()->setText(QStringLiteral("only text"));
    QVERIFY(!clipboardEntryEnabled());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QGuiApplication::clipboard()->setImage(picture);
    QVERIFY(clipboardEntryEnabled()); // checked afresh at the next opening
    QGuiApplication::clipboard()->setText(QStringLiteral("text again"));
    QVERIFY(!clipboardEntryEnabled());
}

void TestBalloon::mainPartAndRegionItemBothStartASelection()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    CMenuButton& button = dialog.SourceButton();

    // A menu choice first, so the click must reset the result.
    OnNextMenu([&](QMenu& menu) {
        // Chooses the entry as the keyboard would: make it the active one, then press Return.
        menu.setActiveAction(FindAction(menu, Res::ID_SOURCE_REGION));
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    button.OnShowMenu();
    QCOMPARE(button.m_nMenuResult, int(Res::ID_SOURCE_REGION));
    QVERIFY(dialog.isHidden());
    QVERIFY(dialog.IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));

    // Back to the starting state. With the timer still running and the dialog hidden, the checks
    // after the click would hold even if the click did nothing.
    dialog.KillTimer(CScreenOCRDlg::TIMER_START_SELECTION);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Near the left edge the click hits the main part and not the part that opens the menu.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, button.height() / 2));
    QCOMPARE(button.m_nMenuResult, 0);
    QVERIFY(dialog.isHidden());
    QVERIFY(dialog.IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));
}

void TestBalloon::balloonFlipsAboveNearTheScreenBottom()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    CBalloonTip& tip = *dialog.ToolTip();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    tip.SetText(QStringLiteral("near the bottom"));
    // Five pixels above the last row there is no room for the balloon below the point.
    tip.TrackPosition(QPoint(200, screen.bottom() - 5));
    QVERIFY(tip.IsFlipped());
    // QRect::bottom() is the last row inside, hence the + 1. On a screen 600 high the point is at
    // 594 and the balloon's last row at 593.
    QCOMPARE(tip.geometry().bottom() + 1, screen.bottom() - 5);
    tip.TrackPosition(QPoint(200, 100));
    QVERIFY(!tip.IsFlipped());
    QCOMPARE(tip.geometry().top(), 100);
    QVERIFY(screen.contains(tip.geometry()));
}

void TestBalloon::longHintsAreShownWhole()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    const QString text = QStringLiteral("word ").repeated(80).trimmed(); // 399 characters
    dialog.ShowHint(QStringLiteral("one line"));
    // The height of a single line is the measure for the long text.
    const int oneLine = dialog.ToolTip()->height();
    dialog.ShowHint(text);
    QCOMPARE(dialog.ToolTip()->Text(), text);
    // Half as much again as one line can only come from wrapping, since the width is held to a
    // quarter of the work area.
    QVERIFY(dialog.ToolTip()->height() > 3 * oneLine / 2);
    QVERIFY(dialog.ToolTip()->width() <= dialog.WorkArea().width() / 4);
}

QTEST_MAIN(TestBalloon)
#include "tst_balloon.moc"
