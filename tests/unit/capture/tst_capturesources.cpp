/*
 * Drives the ways a picture reaches recognition in CScreenOCRDlg: the clipboard, the foreground
 * window, posted capture events and a rectangle drawn with the mouse. Each test builds a
 * CDialogFixture with a fake engine, sets the engine's text and calls Create() before it triggers
 * anything. Timer handlers are called directly instead of waiting for the timers. Where pixels
 * matter, a window painted with CodedImage() covers the work area, so the picture cut out can be
 * traced back to its place on the screen.
 */
#include "CodedImage.h"
#include "capture/CaptureEvents.h"
#include "capture/CaptureWnd.h"
#include "capture/RegionCodec.h"
#include "control/MenuButton.h"
#include "control/ScreenOCRDlg.h"
#include "res/Texts.h"
#include "support/DialogFixture.h"
#include "vob/Profile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

using Test::CDialogFixture;

namespace {

/// A window painted with the coded picture, standing in for the screen's content.
struct CCodedWindow : QWidget
{
    // Without a frame the picture's pixel (0, 0) lies exactly on the corner of the geometry set,
    // so picture and work area share their coordinates.
    CCodedWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Built anew at the current size, so the code reaches the window's edges after any resize.
        painter.drawImage(0, 0, Test::CodedImage(width(), height()));
    }
};

} // namespace

class TestCaptureSources : public QObject
{
    Q_OBJECT
private slots:
    void clipboardSource_data();
    void clipboardSource();
    void foregroundWithoutAnyWindowBringsTheDialogBack();
    void doneEndsTheSelectionAsOftenAsItComes();
    void regionOutsideTheSnapshotRecognisesNothing();
    void restingReadsAheadOnlyForTheRectangleReleased_data();
    void restingReadsAheadOnlyForTheRectangleReleased();
    void selectionEndsInRecognitionOfItsPixels();
};

void TestCaptureSources::clipboardSource_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("a picture is recognised at once") << true;
    QTest::newRow("text only does nothing") << false;
}

void TestCaptureSources::clipboardSource()
{
    QFETCH(bool, picture);
    CDialogFixture fixture;
    fixture.Engine().SetText(QStringLiteral("recognised"));
    fixture.Create();
    if (picture)
        QGuiApplication::clipboard()->setImage(Test::CodedImage(120, 40));
    else
        QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    // Setting the menu's result directly chooses the source without opening a menu.
    fixture.Dialog().SourceButton().m_nMenuResult = Res::ID_SOURCE_CLIPBOARD;

    fixture.Dialog().OnOK();
    // This must also hold for the row with text, where no scan starts: with nothing running the
    // wait succeeds.
    QVERIFY(fixture.WaitForScan());

    QCOMPARE(fixture.EngineRan(), picture);
    QVERIFY(fixture.Dialog().isVisible());
    // The clipboard needs no rectangle, so the timer that opens the selection must not have been
    // started.
    QVERIFY(!fixture.Dialog().IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));
}

void TestCaptureSources::foregroundWithoutAnyWindowBringsTheDialogBack()
{
    CDialogFixture fixture;
    fixture.Engine().SetText(QStringLiteral("recognised"));
    fixture.Create();
    fixture.Dialog().SourceButton().m_nMenuResult = Res::ID_SOURCE_FOREGROUND;
    fixture.Dialog().OnOK();
    // The dialog steps out of the way first; the capture itself belongs to the timer handler
    // called next.
    QVERIFY(fixture.Dialog().isHidden());

    fixture.Dialog().OnTimer(CScreenOCRDlg::TIMER_FOREGROUND_WINDOW);
    QCoreApplication::processEvents();

    QVERIFY(fixture.Dialog().isVisible());
    QVERIFY(!fixture.EngineRan());
    // A timer still active would run the capture again after the dialog has come back.
    QVERIFY(!fixture.Dialog().IsTimerActive(CScreenOCRDlg::TIMER_FOREGROUND_WINDOW));
}

void TestCaptureSources::doneEndsTheSelectionAsOftenAsItComes()
{
    CDialogFixture fixture;
    fixture.Engine().SetText(QStringLiteral("recognised"));
    fixture.Create();
    fixture.Dialog().hide();
    // Several done events may be queued before the loop turns. The later ones must find the
    // selection ended and change nothing. postEvent() takes ownership, so each needs its own heap
    // object.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::postEvent(&fixture.Dialog(), new Capture::CCaptureDoneEvent());
    QCoreApplication::processEvents();

    QVERIFY(fixture.Dialog().isVisible());
    QVERIFY(!fixture.Dialog().CaptureWnd().Window());
    QVERIFY(!fixture.EngineRan());
}

void TestCaptureSources::regionOutsideTheSnapshotRecognisesNothing()
{
    CDialogFixture fixture;
    fixture.Engine().SetText(QStringLiteral("recognised"));
    fixture.Create();
    fixture.Dialog().hide();
    // A position left of the work area arrives wrapped into a large one.
    const auto params = Capture::PackRegion(-10, 0, 5, 5);
    QCoreApplication::postEvent(&fixture.Dialog(),
                                new Capture::CCaptureRegionEvent(params.wParam, params.lParam));
    QCoreApplication::processEvents();

    QVERIFY(fixture.Dialog().isVisible());
    QVERIFY(!fixture.EngineRan());
    // A rectangle that yields no picture must not leave an override cursor behind.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestCaptureSources::selectionEndsInRecognitionOfItsPixels()
{
    CDialogFixture fixture;
    fixture.Engine().SetText(QStringLiteral("recognised"));
    fixture.Create();
    // The offscreen screen shows only windows: one coded window covers the work area.
    const QRect area = fixture.Dialog().WorkArea();
    CCodedWindow screen;
    screen.setGeometry(area);
    screen.show();
    // The coded window must be on the screen before the selection starts, or the snapshot would
    // hold other pixels.
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QImage cut;
    connect(&fixture.Dialog(), &CScreenOCRDlg::RegionCut, this,
            [&cut](const QImage& picture) { cut = picture; });
    fixture.Dialog().hide();

    fixture.Dialog().OnTimer(CScreenOCRDlg::TIMER_START_SELECTION);
    QWidget* overlay = fixture.Dialog().CaptureWnd().Window();
    QVERIFY(overlay);
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    // The drag runs from the lower right to the upper left, so the rectangle has to be put in
    // order: x from 100 to 300 and y from 50 to 130, which gives 200 by 80.
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(300, 130));
    QTest::mouseMove(overlay, QPoint(100, 50));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(100, 50));
    QCoreApplication::processEvents();
    QVERIFY(fixture.WaitForScan());

    QVERIFY(fixture.EngineRan());
    QVERIFY(fixture.Dialog().isVisible());
    QVERIFY(!fixture.Dialog().CaptureWnd().Window());
    QCOMPARE(cut.size(), QSize(200, 80));
    QCOMPARE(Test::PixelCode(cut, 0, 0), QPoint(100, 50));
    // The right and bottom edges are exclusive, so the last pixel is (299, 129). Its x is coded as
    // 43 in red and 1 in the low bits of blue: 43 + 256 = 299.
    QCOMPARE(Test::PixelCode(cut, 199, 79), QPoint(299, 129));
}

void TestCaptureSources::restingReadsAheadOnlyForTheRectangleReleased_data()
{
    QTest::addColumn<bool>("restFirst"); // rest with the button held at the first point
    QTest::addColumn<bool>("moveOn");    // then move on to a second point
    QTest::addColumn<int>("ocrCalls");
    QTest::addColumn<int>("deliveredWidth");
    // The delivered width names the rectangle that won: 300 - 100 = 200 at the first point, 360 -
    // 100 = 260 at the second.
    QTest::newRow("no rest: one reading") << false << false << 1 << 200;
    QTest::newRow("rest, release there: the reading begun is taken") << true << false << 1 << 200;
    QTest::newRow("rest, move on, release elsewhere: read again") << true << true << 2 << 260;
}

void TestCaptureSources::restingReadsAheadOnlyForTheRectangleReleased()
{
    QFETCH(bool, restFirst);
    QFETCH(bool, moveOn);
    QFETCH(int, ocrCalls);
    QFETCH(int, deliveredWidth);
    CDialogFixture fixture;
    fixture.Engine().SetText(QStringLiteral("recognised"));
    fixture.Create();
    // The text tells which picture was read: its width.
    std::atomic<bool> released{false};
    // Atomic, as is the flag above, so the engine's callback may run on another thread than the
    // test.
    std::atomic<int> readBeforeRelease{0};
    fixture.Engine().OnStep([&](Test::EFakeStep step) {
        if (step != Test::EFakeStep::Create)
            return;
        if (!released.load())
            ++readBeforeRelease;
        // Set while the engine opens the picture, so the text read later is the width of that very
        // picture.
        fixture.Engine().SetText(QString::number(QImage(fixture.Engine().CreatePath()).width()));
    });
    const QRect area = fixture.Dialog().WorkArea();
    CCodedWindow screen;
    screen.setGeometry(area);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // A known text, so that a scan delivering nothing cannot pass on what an earlier row left
    // behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    fixture.Dialog().hide();
    fixture.Dialog().OnTimer(CScreenOCRDlg::TIMER_START_SELECTION);
    QWidget* overlay = fixture.Dialog().CaptureWnd().Window();
    QVERIFY(overlay);
    QVERIFY(QTest::qWaitForWindowExposed(overlay));

    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseMove(overlay, QPoint(200, 90));
    QTest::mouseMove(overlay, QPoint(300, 130));
    QPoint end(300, 130);
    if (restFirst)
        QTest::qWait(400); // long enough for the rest, and for the reading to begin
    if (moveOn) {
        end = QPoint(360, 130);
        QTest::mouseMove(overlay, end);
    }
    // Set before the release is sent: a reading begun by the release itself must not count as one
    // made ahead.
    released.store(true);
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, end);
    QTRY_VERIFY(fixture.Dialog().isVisible());
    // The dialog can be visible while a reading still runs, so the result is checked after both
    // waits.
    QTRY_VERIFY(!fixture.Dialog().IsBusy());

    QCOMPARE(int(fixture.Engine().Calls().count(QStringLiteral("OCR"))), ocrCalls);
    // Moving on adds no reading ahead: that row has one before the release, for width 200, and one
    // after it, for 260, which makes its two OCR calls.
    QCOMPARE(readBeforeRelease.load(), restFirst ? 1 : 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::number(deliveredWidth));
}

QTEST_MAIN(TestCaptureSources)
#include "tst_capturesources.moc"
