/*
 * Exercises the selection overlay without the dialog, with a recorder in its owner's place. The
 * fixture opens the overlay over an 800 by 600 area showing plain blue, and the recorder collects
 * its reports, which carry either a packed region or an end without one. Tests send mouse, key,
 * focus and close input, then check the reports, the repainted rectangles or the colours shown. A
 * selection ends with one report, and the window then stays open until its owner destroys or
 * replaces it.
 */
#include "NotifyRecorder.h"
#include "capture/CaptureWnd.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {

// The alpha is full because QImage::pixel() returns it too, and the colour is compared whole.
constexpr QRgb kBlue = 0xFF0000FF;

/// Keeps the rectangles of the paint events a window receives.
struct CPaintRecorder : QObject
{
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects.append(static_cast<QPaintEvent*>(event)->rect());
        // The event goes on to the window, which still paints itself; the filter only watches.
        return false;
    }
    QVector<QRect> rects;
};

/// An overlay over the primary screen's work area, showing a plain blue screen.
struct COverlayFixture
{
    // A failed QVERIFY here would leave only the constructor, not the test, so the outcome is kept
    // in opened and each test verifies it first.
    COverlayFixture()
    {
        area = QRect(0, 0, 800, 600);
        QImage snapshot(area.size(), QImage::Format_RGB32);
        snapshot.fill(kBlue);
        opened = overlay.CreateOverlay(&recorder, area, snapshot);
        if (opened)
            opened = QTest::qWaitForWindowExposed(overlay.Window());
    }

    // Valid only while the overlay has a window: after opened is true and before DestroyWindow().
    QWidget& Window() { return *overlay.Window(); }

    // Plays a whole selection with a stop halfway, so the rectangle has to follow more than one
    // move: (100, 50) to (300, 130) passes (200, 90). With equal points both moves stay on the
    // press.
    void Drag(const QPoint& from, const QPoint& to)
    {
        QTest::mousePress(&Window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(&Window(), (from + to) / 2);
        QTest::mouseMove(&Window(), to);
        QTest::mouseRelease(&Window(), Qt::LeftButton, {}, to);
    }

    QRect area;
    CNotifyRecorder recorder;
    // Declared after the recorder and so destroyed before it: the receiver outlives the overlay
    // that reports to it.
    CCaptureWnd overlay;
    bool opened = false;
};

} // namespace

// QTest puts a press at the point (0, 0) on the widget's centre instead: rows avoid it.
class TestCaptureWnd : public QObject
{
    Q_OBJECT
private slots:
    void coversTheWorkAreaAndStartsEmpty();
    void releaseReportsTheClippedRegion_data();
    void releaseReportsTheClippedRegion();
    void onlyAPressOnTheOverlayStartsASelection();
    void keysEndTheSelection_data();
    void keysEndTheSelection();
    void losingTheFocusOrClosingEndsTheSelection_data();
    void losingTheFocusOrClosingEndsTheSelection();
    void moveRepaintsOldAndNewSelectionWithTheFrameMargin();
    void showsTheScreenVeiledWithAClearFramedHole();
    void destroyingPostsNothingAndIsHarmlessTwice();
};

void TestCaptureWnd::coversTheWorkAreaAndStartsEmpty()
{
    COverlayFixture fixture;
    QVERIFY(fixture.opened);
    QWidget& window = fixture.Window();
    QCOMPARE(window.geometry(), fixture.area);
    QVERIFY(!window.isFullScreen());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window.windowType(), Qt::Tool);
    QCOMPARE(window.cursor().shape(), Qt::CrossCursor);
    QVERIFY(fixture.overlay.Selection().isNull());

    // A second selection starts from nothing again.
    fixture.Drag(QPoint(10, 10), QPoint(60, 60));
    // Takes the drag's report away before the overlay is opened again.
    fixture.recorder.Take();
    QImage snapshot(fixture.area.size(), QImage::Format_RGB32);
    // The first window is still open here, since a release does not close it; opening again must
    // replace its selection as well.
    QVERIFY(fixture.overlay.CreateOverlay(&fixture.recorder, fixture.area, snapshot));
    QVERIFY(fixture.overlay.Selection().isNull());
    QCOMPARE(fixture.overlay.Window()->geometry(), fixture.area);
}

void TestCaptureWnd::releaseReportsTheClippedRegion_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("region"); // null: the selection ended without one
    // The four directions below all span x 100 to 300 and y 50 to 130, so they must give this one
    // rectangle.
    const QRect example(100, 50, 200, 80);
    QTest::newRow("down right") << QPoint(100, 50) << QPoint(300, 130) << example;
    QTest::newRow("up left") << QPoint(300, 130) << QPoint(100, 50) << example;
    QTest::newRow("down left") << QPoint(300, 50) << QPoint(100, 130) << example;
    QTest::newRow("up right") << QPoint(100, 130) << QPoint(300, 50) << example;
    // The end is clipped to (0, 0), which leaves 300 by 200 up to the starting point.
    QTest::newRow("past left and top")
        << QPoint(300, 200) << QPoint(-40, -25) << QRect(0, 0, 300, 200);
    // Clipped to the area's edges at 800 and 600, leaving 800 - 700 and 600 - 500.
    QTest::newRow("past right and bottom")
        << QPoint(700, 500) << QPoint(5000, 4000) << QRect(700, 500, 100, 100);
    // Starts on the last pixel of the area. The starting point is an excluded edge here, so the
    // size is 799 by 599, not 800 by 600.
    QTest::newRow("past every edge")
        << QPoint(799, 599) << QPoint(-10, -10) << QRect(0, 0, 799, 599);
    QTest::newRow("a click without a move") << QPoint(200, 200) << QPoint(200, 200) << QRect();
    // 200 pixels wide but none high, which holds no pixels and so counts as no region.
    QTest::newRow("zero height") << QPoint(100, 100) << QPoint(300, 100) << QRect();
    // Clipping moves x from -50 to 0, where the drag began, so the width becomes 0 although the
    // drag is 100 high.
    QTest::newRow("along the left edge, outside") << QPoint(0, 300) << QPoint(-50, 400) << QRect();
}

void TestCaptureWnd::releaseReportsTheClippedRegion()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, region);
    COverlayFixture fixture;
    QVERIFY(fixture.opened);

    fixture.Drag(from, to);

    const auto reports = fixture.recorder.Take();
    QCOMPARE(reports.size(), 1);
    // An empty selection is reported too, so that the owner learns it is over; only the flag
    // differs.
    QCOMPARE(reports[0].bRegion, !region.isNull());
    if (region.isNull())
        return;
    // Compared in packed form, as the report carries it, so unpacking plays no part in the result.
    const auto expected =
        Capture::PackRegion(region.x(), region.y(), region.width(), region.height());
    QCOMPARE(reports[0].wParam, expected.wParam);
    QCOMPARE(reports[0].lParam, expected.lParam);
    QVERIFY(fixture.overlay.Window()); // only the owner closes it
}

void TestCaptureWnd::onlyAPressOnTheOverlayStartsASelection()
{
    COverlayFixture fixture;
    QVERIFY(fixture.opened);
    CPaintRecorder paints;
    fixture.Window().installEventFilter(&paints);

    // Neither the move nor the release has a press before it, so there is no starting point for a
    // rectangle.
    QTest::mouseMove(&fixture.Window(), QPoint(300, 300));
    QTest::mouseRelease(&fixture.Window(), Qt::LeftButton, {}, QPoint(400, 400));
    QCoreApplication::processEvents();

    QVERIFY(fixture.recorder.Take().isEmpty());
    QVERIFY(fixture.overlay.Selection().isNull());
    // A selection drawn by mistake would have asked for a repaint.
    QVERIFY(paints.rects.isEmpty());

    // The overlay is still waiting: a real drag afterwards reports as usual.
    fixture.Drag(QPoint(10, 10), QPoint(20, 30));
    const auto reports = fixture.recorder.Take();
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports[0].bRegion);
}

void TestCaptureWnd::keysEndTheSelection_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("duringDrag");
    QTest::addColumn<bool>("ends");
    QTest::newRow("Return") << int(Qt::Key_Return) << false << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false << true;
    QTest::newRow("Esc while dragging") << int(Qt::Key_Escape) << true << true;
    QTest::newRow("a letter") << int(Qt::Key_A) << false << false;
    // Other keys must leave the drag alive, so the release that follows still reports its region.
    QTest::newRow("Space while dragging") << int(Qt::Key_Space) << true << false;
}

void TestCaptureWnd::keysEndTheSelection()
{
    QFETCH(int, key);
    QFETCH(bool, duringDrag);
    QFETCH(bool, ends);
    COverlayFixture fixture;
    QVERIFY(fixture.opened);
    if (duringDrag) {
        // The button stays down while the key arrives.
        QTest::mousePress(&fixture.Window(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(&fixture.Window(), QPoint(200, 100));
    }

    QTest::keyClick(&fixture.Window(), Qt::Key(key));

    const auto reports = fixture.recorder.Take();
    QCOMPARE(reports.size(), ends ? 1 : 0);
    if (ends)
        QVERIFY(!reports[0].bRegion);
    if (duringDrag) {
        // A release after the selection ended reports nothing more.
        QTest::mouseRelease(&fixture.Window(), Qt::LeftButton, {}, QPoint(200, 100));
        // After Esc the selection is over and the release adds nothing; after Space the release is
        // what ends it, with the one report.
        QCOMPARE(fixture.recorder.Take().size(), ends ? 0 : 1);
    }
}

void TestCaptureWnd::losingTheFocusOrClosingEndsTheSelection_data()
{
    QTest::addColumn<bool>("switchWindow"); // else the window manager asks it to close
    QTest::newRow("another window becomes active") << true;
    QTest::newRow("close request") << false;
}

void TestCaptureWnd::losingTheFocusOrClosingEndsTheSelection()
{
    QFETCH(bool, switchWindow);
    COverlayFixture fixture;
    QVERIFY(fixture.opened);
    // The overlay has to be active first, or activating another window would take no focus from
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.Window()));
    // Declared outside the branch so that it stays alive, and active, until the checks are done.
    QWidget other;
    if (switchWindow) {
        other.setGeometry(100, 100, 100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else {
        // close() is only a request: the last check wants the window still visible, since closing
        // is left to the owner.
        fixture.Window().close();
    }
    QCoreApplication::processEvents();

    const auto reports = fixture.recorder.Take();
    QCOMPARE(reports.size(), 1); // one report, however many ways it ended
    QVERIFY(!reports[0].bRegion);
    QVERIFY(fixture.overlay.Window() && fixture.overlay.Window()->isVisible());
}

void TestCaptureWnd::moveRepaintsOldAndNewSelectionWithTheFrameMargin()
{
    COverlayFixture fixture;
    QVERIFY(fixture.opened);
    // Paints left over from opening are handled before the filter is installed, so they are not
    // recorded.
    QCoreApplication::processEvents();
    CPaintRecorder paints;
    fixture.Window().installEventFilter(&paints);

    QTest::mousePress(&fixture.Window(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&fixture.Window(), QPoint(50, 40));
    QCoreApplication::processEvents();
    // The selection from (10, 10) to (50, 40) is 40 by 30; 3 pixels more on each side give 46 by
    // 36 at (7, 7).
    QCOMPARE(paints.rects, QVector<QRect>{QRect(7, 7, 46, 36)});

    paints.rects.clear();
    QTest::mouseMove(&fixture.Window(), QPoint(30, 60));
    // Together the two span x 10 to 50 and y 10 to 60, so 40 by 50 grows to 46 by 56. Qt merges
    // the pending updates into one paint event.
    QCoreApplication::processEvents();
    // (10,10)-(50,40) and (10,10)-(30,60), 3 pixels around.
    QCOMPARE(paints.rects, QVector<QRect>{QRect(7, 7, 46, 56)});

    // Back over the start: the old rectangle is cleared again.
    paints.rects.clear();
    QTest::mouseMove(&fixture.Window(), QPoint(1, 1));
    QCoreApplication::processEvents();
    // The old rectangle reaches (30, 60) and the new one starts at (1, 1). With the margin that is
    // -2 to 33 across and -2 to 63 down, cut off at the window's edge to start at 0.
    QCOMPARE(paints.rects, QVector<QRect>{QRect(0, 0, 33, 63)});
}

void TestCaptureWnd::showsTheScreenVeiledWithAClearFramedHole()
{
    COverlayFixture fixture;
    QVERIFY(fixture.opened);
    QTest::mousePress(&fixture.Window(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&fixture.Window(), QPoint(300, 200));

    // Grabbed with the button still down, while the selection is in progress; grab() renders the
    // widget itself, so no paint event has to be awaited.
    const QImage shown = fixture.Window().grab().toImage();

    // A point outside the selection. White laid half over blue lifts red and green from 0 to about
    // 128 and leaves blue at 255; the tolerance of 2 allows for rounding.
    const QColor veiled = shown.pixelColor(50, 50);
    QVERIFY2(qAbs(veiled.red() - 128) <= 2 && qAbs(veiled.green() - 128) <= 2 &&
                 veiled.blue() == 255,
             qPrintable(veiled.name()));
    QCOMPARE(shown.pixel(200, 150), kBlue); // the hole shows the screen as it is
    QCOMPARE(shown.pixel(102, 150), kBlue); // just inside the frame
    // The frame straddles the selection's edge at x = 100, one pixel outside and two inside, so x
    // = 102 is the first clear one.
    for (int x : {99, 100, 101})            // three pixels on the left edge
        QCOMPARE(shown.pixel(x, 150), qRgb(255, 0, 0));
    // The selection starts at y = 100 and is 100 high, so 199 is its last row.
    QCOMPARE(shown.pixel(150, 199), qRgb(255, 0, 0)); // the bottom edge
    QCOMPARE(shown.pixelColor(150, 250), veiled);     // below the hole
}

void TestCaptureWnd::destroyingPostsNothingAndIsHarmlessTwice()
{
    COverlayFixture fixture;
    QVERIFY(fixture.opened);
    QTest::mousePress(&fixture.Window(), Qt::LeftButton, {}, QPoint(10, 10));

    // Destroyed in the middle of a drag, by the owner itself, who therefore needs no report. The
    // second call finds no window left.
    fixture.overlay.DestroyWindow();
    fixture.overlay.DestroyWindow();
    QCoreApplication::processEvents();

    QVERIFY(!fixture.overlay.Window());
    QVERIFY(fixture.recorder.Take().isEmpty());

    CCaptureWnd neverOpened;
    neverOpened.DestroyWindow();
    QVERIFY(!neverOpened.Window());
}

QTEST_MAIN(TestCaptureWnd)
#include "tst_capturewnd.moc"
