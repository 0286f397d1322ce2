// A scan started from the button or from another process reports its end exactly once,
// with what went to the clipboard; meanwhile the dialog counts as busy.
#include "support/DialogFixture.h"

#include "capture/CaptureEvents.h"
#include "recognition/ScanResultDlg.h"
#include "res/Texts.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using Test::CDialogFixture;
using Test::CModalAnswer;
using Test::ScanSettings;

namespace {

// Ways for a scan to end. SourceOf() gives the source to run for each, and the test then supplies
// whatever event the end still needs.
enum class EEnd
{
    ClipboardPicture, // the clipboard holds a picture; the engine reads the text
    ClipboardText,    // the clipboard holds no picture
    RegionCancelled,  // the overlay reports Esc
    NoActiveWindow,   // the foreground-window source finds no window (offscreen platform)
};

// Blank is enough, as the fake engine answers with the text set on it and not with what the
// picture shows.
QImage Picture()
{
    QImage image(64, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Both clipboard ends share one source; what the clipboard holds decides between them.
int SourceOf(EEnd end)
{
    switch (end) {
    case EEnd::ClipboardPicture:
    case EEnd::ClipboardText:
        return Res::ID_SOURCE_CLIPBOARD;
    case EEnd::RegionCancelled:
        return Res::ID_SOURCE_REGION;
    case EEnd::NoActiveWindow:
        return Res::ID_SOURCE_FOREGROUND;
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(EEnd)

class TestScanFinished : public QObject
{
    Q_OBJECT
private slots:
    void everyEndReportsOnce_data();
    void everyEndReportsOnce();
    void busyWhileTheResultDialogIsOpen();
    void aSourceSkipsTheWelcomeHint();
};

// Only a picture that yields text reports something. In the rows with "unused" as engine text, a
// report that let it through would differ from the expected empty one.
void TestScanFinished::everyEndReportsOnce_data()
{
    QTest::addColumn<EEnd>("end");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<bool>("engineFails");
    QTest::addColumn<QString>("reported");

    QTest::newRow("picture read: its text")
        << EEnd::ClipboardPicture << QStringLiteral("Hello, world") << false
        << QStringLiteral("Hello, world");
    QTest::newRow("picture without text: nothing")
        << EEnd::ClipboardPicture << QString() << false << QString();
    QTest::newRow("recognition fails: nothing, after the message")
        << EEnd::ClipboardPicture << QStringLiteral("unused") << true << QString();
    QTest::newRow("no picture on the clipboard: nothing")
        << EEnd::ClipboardText << QStringLiteral("unused") << false << QString();
    QTest::newRow("selection cancelled: nothing")
        << EEnd::RegionCancelled << QStringLiteral("unused") << false << QString();
    QTest::newRow("no foreground window: nothing")
        << EEnd::NoActiveWindow << QStringLiteral("unused") << false << QString();
}

// Prepares clipboard and engine for the row, runs the source, helps along the ends that need an
// outside event, and then counts the reports twice: when the first arrives and again after a late
// event.
void TestScanFinished::everyEndReportsOnce()
{
    QFETCH(EEnd, end);
    QFETCH(QString, engineText);
    QFETCH(bool, engineFails);
    QFETCH(QString, reported);

    CDialogFixture fixture(ScanSettings(false));

    fixture.Create();
    fixture.Engine().SetText(engineText);
    if (engineFails)
        fixture.Engine().FailAt(Test::EFakeStep::OCR, Ocr::E_FAIL);
    if (end == EEnd::ClipboardPicture)
        QGuiApplication::clipboard()->setImage(Picture());
    else
        QGuiApplication::clipboard()->setText(QStringLiteral("not a picture"));
    // Closes the message of a failed recognition, which would otherwise wait for a user.
    const CModalAnswer message([](QWidget& window) { window.close(); });

    CScreenOCRDlg& dialog = fixture.Dialog();
    // Attached before RunSource(), so that an end reported during that call is counted too.
    QSignalSpy finished(&dialog, &CScreenOCRDlg::ScanFinished);
    QVERIFY(!dialog.IsBusy());
    dialog.RunSource(SourceOf(end));

    switch (end) {
    case EEnd::RegionCancelled:
        QVERIFY(dialog.IsBusy());
        QVERIFY(dialog.isHidden());
        // No overlay is wanted here: the timer that would start the selection is stopped and the
        // event that ends a capture is posted in its place. The event queue takes ownership of the
        // event, hence the plain new.
        dialog.KillTimer(CScreenOCRDlg::TIMER_START_SELECTION);
        QCoreApplication::postEvent(&dialog, new Capture::CCaptureDoneEvent);
        break;
    case EEnd::NoActiveWindow:
        QVERIFY(dialog.IsBusy());
        // Calls the handler directly instead of waiting for the timer; with no foreground window
        // to find, the scan ends without a picture.
        dialog.OnTimer(CScreenOCRDlg::TIMER_FOREGROUND_WINDOW);
        break;
    // The clipboard ends need no outside event.
    default:
        break;
    }
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), reported);
    // A picture that gave nothing is still there to try again (or to paste elsewhere).
    if (end == EEnd::ClipboardPicture && reported.isEmpty())
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
    QVERIFY(!dialog.IsBusy());
    // A region scan hides the dialog, so its end has to bring it back.
    QVERIFY(dialog.isVisible());

    // Nothing that arrives later reports the same scan again.
    QCoreApplication::postEvent(&dialog, new Capture::CCaptureDoneEvent);
    // Lets the posted event be handled before the reports are counted again.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
}

void TestScanFinished::busyWhileTheResultDialogIsOpen()
{
    // True brings up the result dialog before the text is delivered.
    CDialogFixture fixture(ScanSettings(true));
    fixture.Create();
    fixture.Engine().SetText(QStringLiteral("shown first"));
    QGuiApplication::clipboard()->setImage(Picture());
    CScreenOCRDlg& dialog = fixture.Dialog();
    QSignalSpy finished(&dialog, &CScreenOCRDlg::ScanFinished);

    bool busyMeanwhile = false;
    // Runs while the result dialog is open. The busy state is noted here and checked after the
    // scan, since a failing QVERIFY in a lambda does not end the test.
    const CModalAnswer answer([&](QWidget& window) {
        busyMeanwhile = dialog.IsBusy();
        auto* result = qobject_cast<CScanResultDlg*>(&window);
        QVERIFY(result);
        // Copying is what closes the dialog and completes the delivery, so the scan can report
        // this text.
        result->CopyButton().click();
    });
    dialog.RunSource(Res::ID_SOURCE_CLIPBOARD);
    QVERIFY(fixture.WaitForScan());

    QVERIFY(busyMeanwhile);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("shown first"));
    QVERIFY(!dialog.IsBusy());
}

void TestScanFinished::aSourceSkipsTheWelcomeHint()
{
    CDialogFixture fixture(ScanSettings(false));
    fixture.Create();
    CScreenOCRDlg& dialog = fixture.Dialog();
    // Started by hand, so the timer is certain to be pending when the source is run, whatever the
    // settings say.
    dialog.SetTimer(CScreenOCRDlg::TIMER_WELCOME_HINT, 100);
    dialog.RunSource(Res::ID_SOURCE_REGION);
    QVERIFY(!dialog.IsTimerActive(CScreenOCRDlg::TIMER_WELCOME_HINT));
    QVERIFY(dialog.IsTimerActive(CScreenOCRDlg::TIMER_START_SELECTION));
    // Keeps the selection from starting once the checks are done.
    dialog.KillTimer(CScreenOCRDlg::TIMER_START_SELECTION);
}

QTEST_MAIN(TestScanFinished)
#include "tst_ScanFinished.moc"
