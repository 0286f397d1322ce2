/*
 * Checks the arithmetic that takes a selected rectangle from logical to physical pixels, through
 * two packed 32-bit words and into the cut picture. The tests are independent tables over
 * functions of rectangles, and no window or screen is involved. For the cut, a snapshot whose
 * pixels encode their own position shows exactly which part was taken.
 */
#include "CodedImage.h"
#include "capture/RegionCodec.h"
#include "capture/ScreenGrab.h"
#include "capture/ScreenMapping.h"

#include <QTest>

#include <optional>

class TestCaptureGeometry : public QObject
{
    Q_OBJECT
private slots:
    void regionTravelsPacked_data();
    void regionTravelsPacked();
    void logicalRectMapsToPhysicalRoot_data();
    void logicalRectMapsToPhysicalRoot();
    void localSelectionMapsToPhysical_data();
    void localSelectionMapsToPhysical();
    void cutTakesOnlyTheRegionsPixels_data();
    void cutTakesOnlyTheRegionsPixels();
    void foregroundWindowIsCutToTheWorkArea_data();
    void foregroundWindowIsCutToTheWorkArea();
};

void TestCaptureGeometry::regionTravelsPacked_data()
{
    QTest::addColumn<QRect>("region");
    QTest::addColumn<quint32>("wParam");
    QTest::addColumn<quint32>("lParam");
    QTest::addColumn<QRect>("decoded");
    // The first word holds y in its high half and x in the low one, the second height and width in
    // the same way: 50 * 65536 + 100 is position (100, 50).
    QTest::newRow("example") << QRect(100, 50, 200, 80) << quint32(50 * 65536 + 100)
                             << quint32(80 * 65536 + 200) << QRect(100, 50, 200, 80);
    QTest::newRow("largest") << QRect(65535, 65535, 65535, 65535) << quint32(0xFFFFFFFF)
                             << quint32(0xFFFFFFFF) << QRect(65535, 65535, 65535, 65535);
    // The sign is lost on the way: -10 becomes 65536 - 10 = 65526 and is decoded as that. The cut
    // test below covers what such a position leads to.
    QTest::newRow("negative left wraps to 16 bits")
        << QRect(-10, 5, 20, 30) << quint32(5 * 65536 + 65526) << quint32(30 * 65536 + 20)
        << QRect(65526, 5, 20, 30);
}

void TestCaptureGeometry::regionTravelsPacked()
{
    QFETCH(QRect, region);
    QFETCH(quint32, wParam);
    QFETCH(quint32, lParam);
    QFETCH(QRect, decoded);
    const auto params =
        Capture::PackRegion(region.x(), region.y(), region.width(), region.height());
    QCOMPARE(params.wParam, wParam);
    QCOMPARE(params.lParam, lParam);
    // Unpacking starts from the table's words, not from the ones just packed, so matching mistakes
    // in both directions cannot cancel out.
    QCOMPARE(Capture::UnpackRegion(wParam, lParam), decoded);
}

void TestCaptureGeometry::logicalRectMapsToPhysicalRoot_data()
{
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("logical");
    QTest::addColumn<QRect>("physical");
    QTest::newRow("1:1") << QPoint(0, 0) << 1.0 << QRect(10, 20, 30, 40) << QRect(10, 20, 30, 40);
    QTest::newRow("ratio 2 at the origin")
        << QPoint(0, 0) << 2.0 << QRect(10, 20, 30, 40) << QRect(20, 40, 60, 80);
    // Just the distance from the screen's origin is scaled: x stays 800 instead of becoming 1600.
    QTest::newRow("second screen keeps its origin")
        << QPoint(800, 0) << 2.0 << QRect(800, 0, 640, 480) << QRect(800, 0, 1280, 960);
    QTest::newRow("work area below a panel on the second screen")
        << QPoint(800, 0) << 2.0 << QRect(800, 30, 640, 450) << QRect(800, 60, 1280, 900);
    // The left edge lies 40 from the origin, so it maps to -640 + 40 * 2 = -560.
    QTest::newRow("screen left of the primary")
        << QPoint(-640, 0) << 2.0 << QRect(-600, 10, 100, 100) << QRect(-560, 20, 200, 200);
    // The edges 1 and 3 become 1.5 and 4.5, which round to 2 and 5, leaving a width of 3.
    QTest::newRow("ratio 1.5 maps edges")
        << QPoint(0, 0) << 1.5 << QRect(1, 1, 2, 2) << QRect(2, 2, 3, 3);
}

void TestCaptureGeometry::logicalRectMapsToPhysicalRoot()
{
    QFETCH(QPoint, origin);
    QFETCH(qreal, ratio);
    QFETCH(QRect, logical);
    QFETCH(QRect, physical);
    QCOMPARE(Capture::CScreenMapping(origin, ratio).ToPhysical(logical), physical);
}

void TestCaptureGeometry::localSelectionMapsToPhysical_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRectF>("local");
    QTest::addColumn<QRect>("physical");
    QTest::newRow("1:1") << 1.0 << QRectF(100, 50, 200, 80) << QRect(100, 50, 200, 80);
    QTest::newRow("N logical pixels are 2N physical")
        << 2.0 << QRectF(10, 20, 100, 50) << QRect(20, 40, 200, 100);
    // Local rectangles may hold fractions; rounding 10.5 before scaling would miss physical pixel
    // 21.
    QTest::newRow("half logical pixels are whole physical ones")
        << 2.0 << QRectF(10.5, 20.5, 10, 10) << QRect(21, 41, 20, 20);
}

void TestCaptureGeometry::localSelectionMapsToPhysical()
{
    QFETCH(qreal, ratio);
    QFETCH(QRectF, local);
    QFETCH(QRect, physical);
    // The origin at 800 must not appear in the results: local coordinates count from the screen's
    // own corner.
    const Capture::CScreenMapping mapping(QPoint(800, 0), ratio);
    QCOMPARE(mapping.LocalToPhysical(local), physical);
    // The way back has to keep fractions, or the odd physical position 21 would not survive the
    // round trip.
    QCOMPARE(mapping.LocalToPhysical(mapping.PhysicalToLocal(physical)), physical);
}

void TestCaptureGeometry::cutTakesOnlyTheRegionsPixels_data()
{
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QRect>("taken"); // null: no picture
    QTest::newRow("inside") << QRect(100, 50, 200, 80) << QRect(100, 50, 200, 80);
    QTest::newRow("the whole snapshot") << QRect(0, 0, 400, 300) << QRect(0, 0, 400, 300);
    // The snapshot ends at 400 by 300, so 50 pixels remain in both directions.
    QTest::newRow("beyond right and bottom")
        << QRect(350, 250, 100, 100) << QRect(350, 250, 50, 50);
    // 65526 is what a left edge of -10 turns into when packed; it lies far beyond the snapshot, so
    // there is no picture.
    QTest::newRow("decoded negative position lies outside") << QRect(65526, 10, 40, 40) << QRect();
    QTest::newRow("zero width") << QRect(10, 10, 0, 40) << QRect();
}

void TestCaptureGeometry::cutTakesOnlyTheRegionsPixels()
{
    QFETCH(QRect, region);
    QFETCH(QRect, taken);
    QImage snapshot = Test::CodedImage(400, 300);
    // The region counts physical pixels, so a ratio of 2 must not scale it; the ratio is merely
    // handed on to the cut.
    snapshot.setDevicePixelRatio(2.0);
    const QImage cut = Capture::CutRegion(snapshot, region);
    if (taken.isNull()) {
        QVERIFY(cut.isNull());
        return;
    }
    QCOMPARE(cut.size(), taken.size());
    QCOMPARE(cut.devicePixelRatio(), 2.0);
    QCOMPARE(Test::PixelCode(cut, 0, 0), taken.topLeft());
    // QRect's bottomRight is the last pixel inside, not one past it: (399, 299) for the region cut
    // to 50 by 50.
    QCOMPARE(Test::PixelCode(cut, cut.width() - 1, cut.height() - 1), taken.bottomRight());
}

void TestCaptureGeometry::foregroundWindowIsCutToTheWorkArea_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<std::optional<QRect>>("region");
    const QRect panelBelow(0, 0, 1280, 770);
    // Four pixels of border hang over on each side, and clipping leaves exactly the work area.
    QTest::newRow("maximised, border overhanging every side")
        << QRect(-4, -4, 1288, 778) << panelBelow << std::optional(QRect(0, 0, 1280, 770));
    QTest::newRow("partly outside")
        << QRect(1000, 600, 500, 400) << panelBelow << std::optional(QRect(1000, 600, 280, 170));
    // The panel starts at 770, where the work area ends. Touching without overlap gives no region
    // rather than an empty one.
    QTest::newRow("the panel itself")
        << QRect(0, 770, 1280, 30) << panelBelow << std::optional<QRect>();
    QTest::newRow("on another monitor")
        << QRect(1400, 100, 300, 200) << panelBelow << std::optional<QRect>();
    // The result counts from the work area's corner: the part from 60 to 240 is kept, giving y = 0
    // and a height of 180.
    QTest::newRow("work area below a top panel is the origin")
        << QRect(100, 40, 300, 200) << QRect(0, 60, 1280, 740)
        << std::optional(QRect(100, 0, 300, 180));
    // A frame wholly inside keeps its size and is just shifted: 1300 - 1280 = 20.
    QTest::newRow("work area of a second monitor")
        << QRect(1300, 50, 400, 300) << QRect(1280, 0, 1920, 1080)
        << std::optional(QRect(20, 50, 400, 300));
}

void TestCaptureGeometry::foregroundWindowIsCutToTheWorkArea()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, workArea);
    QFETCH(std::optional<QRect>, region);
    QCOMPARE(Capture::ForegroundRegion(frame, workArea), region);
}

// Images and rectangles need no window system, so a plain QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestCaptureGeometry)
#include "tst_capturegeometry.moc"
