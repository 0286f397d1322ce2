/*
 * Checks that capturing on a second screen with device-pixel ratio 2 keeps positions and pixels
 * right. One test covers the mapping from logical to physical rectangles; the other opens an
 * overlay on a coded snapshot, drags in logical coordinates and follows the reported region to the
 * pixels cut from the snapshot.
 */
#include "CodedImage.h"
#include "NotifyRecorder.h"
#include "capture/CaptureWnd.h"
#include "capture/ScreenGrab.h"
#include "capture/ScreenMapping.h"
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

/// Two screens side by side, the right one at device-pixel ratio 2 (see twoscreens.json).
class TestCaptureTwoScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondScreenKeepsItsOriginAndDoublesItsPixels();
    void overlayCoversTheSecondScreenAndCutsItsPixels();
};

void TestCaptureTwoScreens::initTestCase()
{
    // The numbers in the other tests rest on this layout; when initTestCase fails, QTest does not
    // run them.
    const auto screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens[1]->geometry(), QRect(800, 0, 640, 480));
    QCOMPARE(screens[1]->devicePixelRatio(), 2.0);
}

void TestCaptureTwoScreens::secondScreenKeepsItsOriginAndDoublesItsPixels()
{
    const QRect right = QGuiApplication::screens()[1]->availableGeometry();
    QCOMPARE(Platform::ScreenNearest(right), QGuiApplication::screens()[1]);
    const auto mapping = Capture::CScreenMapping::ForArea(right);
    QCOMPARE(mapping.Ratio(), 2.0);
    // Only the size is doubled, 640 by 480 to 1280 by 960; the origin stays at 800.
    QCOMPARE(mapping.ToPhysical(right), QRect(800, 0, 1280, 960));
    QCOMPARE(
        Capture::CScreenMapping::ForArea(QRect(0, 0, 800, 600)).ToPhysical(QRect(0, 0, 800, 600)),
        QRect(0, 0, 800, 600));
}

void TestCaptureTwoScreens::overlayCoversTheSecondScreenAndCutsItsPixels()
{
    QScreen* screen = QGuiApplication::screens()[1];
    const QRect area = screen->availableGeometry();
    // The snapshot holds physical pixels, twice the area each way, and its ratio makes Qt draw it
    // at the logical size.
    QImage snapshot = Test::CodedImage(area.width() * 2, area.height() * 2);
    snapshot.setDevicePixelRatio(2.0);
    CNotifyRecorder recorder;
    CCaptureWnd overlay;
    QVERIFY(overlay.CreateOverlay(&recorder, area, snapshot));
    QWidget& window = *overlay.Window();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), area);
    QCOMPARE(window.screen(), screen);

    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(110, 70));
    QTest::mouseMove(&window, QPoint(10, 20));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(10, 20));

    const auto reports = recorder.Take();
    QCOMPARE(reports.size(), 1);
    QVERIFY(reports[0].bRegion);
    const QRect region = Capture::UnpackRegion(reports[0].wParam, reports[0].lParam);
    // The logical drag spans (10, 20) to (110, 70); doubled, that is the corner (20, 40) and 200
    // by 100. The region counts from the overlay's corner, so the screen's 800 does not appear.
    QCOMPARE(region, QRect(20, 40, 200, 100));
    const QImage cut = Capture::CutRegion(snapshot, region);
    QCOMPARE(cut.size(), QSize(200, 100));
    QCOMPARE(Test::PixelCode(cut, 0, 0), QPoint(20, 40));
    QCOMPARE(Test::PixelCode(cut, 199, 99), QPoint(219, 139));

    // The overlay shows the snapshot pixel for pixel: the backing store holds physical ones.
    const QImage shown = window.grab(QRect(10, 20, 100, 50)).toImage();
    QCOMPARE(shown.size(), QSize(200, 100));
    // The grab begins at logical (10, 20), physical (20, 40); adding (100, 50) gives (120, 90).
    // The point lies in the middle of the selection, away from veil and frame.
    QCOMPARE(Test::PixelCode(shown, 100, 50), QPoint(120, 90));
}

QTEST_MAIN(TestCaptureTwoScreens)
#include "tst_capturetwoscreens.moc"
