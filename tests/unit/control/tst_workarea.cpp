/*
 * Checks the function that moves, and if need be shrinks, a window's rectangle so that it lies
 * inside a screen's work area. The table gives a rectangle, an area, the expected result and
 * whether a change is reported; one test function runs all rows. The rows cover each side, sizes
 * larger than the area, areas away from the origin and coordinates near the limits of int.
 */
#include "control/WorkArea.h"

#include <QTest>

class TestWorkArea : public QObject
{
    Q_OBJECT
private slots:
    void fitRectIntoArea_data();
    void fitRectIntoArea();
};

void TestWorkArea::fitRectIntoArea_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("changed");

    // Spans 0 to 1279 across and 0 to 769 down.
    const QRect area(0, 0, 1280, 770);
    QTest::newRow("inside stays") << QRect(100, 100, 200, 60) << area << QRect(100, 100, 200, 60)
                                  << false;
    QTest::newRow("exactly the area") << area << area << area << false;
    // 1120 + 200 = 1320, which is 40 past 1280, so the left edge moves to 1080 and the size stays.
    QTest::newRow("40 past the right edge")
        << QRect(1120, 100, 200, 60) << area << QRect(1080, 100, 200, 60) << true;
    QTest::newRow("past the bottom")
        << QRect(100, 750, 200, 60) << area << QRect(100, 710, 200, 60) << true;
    QTest::newRow("left of the area")
        << QRect(-50, 100, 200, 60) << area << QRect(0, 100, 200, 60) << true;
    QTest::newRow("above the area")
        << QRect(100, -30, 200, 60) << area << QRect(100, 0, 200, 60) << true;
    // 900 does not fit into 770, so the height is cut to the area's and the top goes to 0.
    QTest::newRow("taller than the area")
        << QRect(100, 300, 200, 900) << area << QRect(100, 0, 200, 770) << true;
    QTest::newRow("larger both ways") << QRect(-10, -10, 5000, 5000) << area << area << true;
    QTest::newRow("off every screen")
        << QRect(5000, 5000, 200, 60) << area << QRect(1080, 710, 200, 60) << true;
    // A work area that does not begin at the origin (a panel on the left and on top).
    const QRect shifted(64, 32, 1216, 768);
    QTest::newRow("shifted area, left of it")
        << QRect(10, 10, 200, 60) << shifted << QRect(64, 32, 200, 60) << true;
    // A hand-edited position at the very edge of the integers: no wrap-around. Qt keeps a
    // window moved there with its far edges wrapped already.
    const auto wrapped = [](qint64 edge) { return int(quint32(edge)); };
    // Built from two corners because the constructor taking a size would overflow while adding it.
    QTest::newRow("position near the int limit")
        << QRect(QPoint(2147483600, 2147483600),
                 QPoint(wrapped(2147483600LL + 199), wrapped(2147483600LL + 59)))
        << area << QRect(1080, 710, 200, 60) << true;
    QTest::newRow("position near the negative limit")
        << QRect(-2147483600, -2147483600, 200, 60) << area << QRect(0, 0, 200, 60) << true;
    // Negative coordinates are normal here: -1500 lies between -1920 and -1, so nothing may move.
    QTest::newRow("second monitor on the left")
        << QRect(-1500, 200, 200, 60) << QRect(-1920, 0, 1920, 1050) << QRect(-1500, 200, 200, 60)
        << false;
}

void TestWorkArea::fitRectIntoArea()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, area);
    QFETCH(QRect, expected);
    QFETCH(bool, changed);
    // The rectangle is changed in place, so this call has to come before the comparison with the
    // expected one.
    QCOMPARE(FitRectIntoArea(rect, area), changed);
    QCOMPARE(rect, expected);
    // Holds for every row, whatever its expected column says.
    QVERIFY(area.contains(rect));
}

QTEST_GUILESS_MAIN(TestWorkArea)
#include "tst_workarea.moc"
