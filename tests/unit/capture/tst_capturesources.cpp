#include "CodedImage.h"
#include "capture/CaptureEvents.h"
#include "capture/CaptureWnd.h"
#include "capture/RegionCodec.h"
#include "common/FakeEngine.h"
#include "control/MenuButton.h"
#include "control/ScreenOCRDlg.h"
#include "res/Texts.h"
#include "vob/Profile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace {

/// A main dialog with its settings in a file of its own and a fake engine behind it.
struct CSourcesFixture
{
    CSourcesFixture() : profile(dir.filePath(QStringLiteral("Quillion.conf")))
    {
        engine.SetText(QStringLiteral("recognised"));
        dialog.Create(profile, engine);
    }

    bool EngineRan() const { return !engine.Acquired().isEmpty(); }

    QTemporaryDir dir;
    Vob::CProfile profile;
    Test::CFakeEngine engine;
    CScreenOCRDlg dialog;
};

/// A window painted with the coded picture, standing in for the screen's content.
struct CCodedWindow : QWidget
{
    CCodedWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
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
    CSourcesFixture fixture;
    if (picture)
        QGuiApplication::clipboard()->setImage(Test::CodedImage(120, 40));
    else
        QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    fixture.dialog.SourceButton().m_nMenuResult = Res::ID_SOURCE_CLIPBOARD;

    fixture.dialog.OnOK();

    QCOMPARE(fixture.EngineRan(), picture);
    QVERIFY(fixture.dialog.isVisible());
    QVERIFY(!fixture.dialog.IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));
}

void TestCaptureSources::foregroundWithoutAnyWindowBringsTheDialogBack()
{
    CSourcesFixture fixture;
    fixture.dialog.SourceButton().m_nMenuResult = Res::ID_SOURCE_FOREGROUND;
    fixture.dialog.OnOK();
    QVERIFY(fixture.dialog.isHidden());

    fixture.dialog.OnTimer(CScreenOCRDlg::TIMER_FOREGROUND_WINDOW);
    QCoreApplication::processEvents();

    QVERIFY(fixture.dialog.isVisible());
    QVERIFY(!fixture.EngineRan());
    QVERIFY(!fixture.dialog.IsTimerActive(CScreenOCRDlg::TIMER_FOREGROUND_WINDOW));
}

void TestCaptureSources::doneEndsTheSelectionAsOftenAsItComes()
{
    CSourcesFixture fixture;
    fixture.dialog.hide();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::postEvent(&fixture.dialog, new Capture::CCaptureDoneEvent());
    QCoreApplication::processEvents();

    QVERIFY(fixture.dialog.isVisible());
    QVERIFY(!fixture.dialog.CaptureWnd().Window());
    QVERIFY(!fixture.EngineRan());
}

void TestCaptureSources::regionOutsideTheSnapshotRecognisesNothing()
{
    CSourcesFixture fixture;
    fixture.dialog.hide();
    // A position left of the work area arrives wrapped into a large one.
    const auto params = Capture::PackRegion(-10, 0, 5, 5);
    QCoreApplication::postEvent(&fixture.dialog,
                                new Capture::CCaptureRegionEvent(params.wParam, params.lParam));
    QCoreApplication::processEvents();

    QVERIFY(fixture.dialog.isVisible());
    QVERIFY(!fixture.EngineRan());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestCaptureSources::selectionEndsInRecognitionOfItsPixels()
{
    CSourcesFixture fixture;
    // The offscreen screen shows only windows: one coded window covers the work area.
    const QRect area = fixture.dialog.WorkArea();
    CCodedWindow screen;
    screen.setGeometry(area);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QImage cut;
    connect(&fixture.dialog, &CScreenOCRDlg::RegionCut, this,
            [&cut](const QImage& picture) { cut = picture; });
    fixture.dialog.hide();

    fixture.dialog.OnTimer(CScreenOCRDlg::TIMER_START_SELECTION);
    QWidget* overlay = fixture.dialog.CaptureWnd().Window();
    QVERIFY(overlay);
    QVERIFY(QTest::qWaitForWindowExposed(overlay));
    QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(300, 130));
    QTest::mouseMove(overlay, QPoint(100, 50));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(100, 50));
    QCoreApplication::processEvents();

    QVERIFY(fixture.EngineRan());
    QVERIFY(fixture.dialog.isVisible());
    QVERIFY(!fixture.dialog.CaptureWnd().Window());
    QCOMPARE(cut.size(), QSize(200, 80));
    QCOMPARE(Test::PixelCode(cut, 0, 0), QPoint(100, 50));
    QCOMPARE(Test::PixelCode(cut, 199, 79), QPoint(299, 129));
}

void TestCaptureSources::restingReadsAheadOnlyForTheRectangleReleased_data()
{
    QTest::addColumn<bool>("restFirst"); // rest with the button held at the first point
    QTest::addColumn<bool>("moveOn");    // then move on to a second point
    QTest::addColumn<int>("ocrCalls");
    QTest::addColumn<int>("deliveredWidth");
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
    CSourcesFixture fixture;
    // The text tells which picture was read: its width.
    std::atomic<bool> released{false};
    std::atomic<int> readBeforeRelease{0};
    fixture.engine.OnStep([&](Test::EFakeStep step) {
        if (step != Test::EFakeStep::Create)
            return;
        if (!released.load())
            ++readBeforeRelease;
        fixture.engine.SetText(QString::number(QImage(fixture.engine.CreatePath()).width()));
    });
    const QRect area = fixture.dialog.WorkArea();
    CCodedWindow screen;
    screen.setGeometry(area);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    fixture.dialog.hide();
    fixture.dialog.OnTimer(CScreenOCRDlg::TIMER_START_SELECTION);
    QWidget* overlay = fixture.dialog.CaptureWnd().Window();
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
    released.store(true);
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, end);
    QTRY_VERIFY(fixture.dialog.isVisible());
    QTRY_VERIFY(!fixture.dialog.IsBusy());

    QCOMPARE(int(fixture.engine.Calls().count(QStringLiteral("OCR"))), ocrCalls);
    QCOMPARE(readBeforeRelease.load(), restFirst ? 1 : 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::number(deliveredWidth));
}

QTEST_MAIN(TestCaptureSources)
#include "tst_capturesources.moc"
