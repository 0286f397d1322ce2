/*
 * Plays whole scans through a CScanController with a fake engine and compares what each leaves
 * behind: the states passed, the Ended signal, the clipboard, hints and message boxes. Begin()
 * opens a scan, then End() closes it without a picture or Read() hands one over, with ReadAhead()
 * possible in between. Read() returns at once and the result arrives through the event loop, so
 * the tests keep that loop running while they wait. The clipboard is shared by the whole process
 * and is therefore refilled before each case.
 */
#include "support/DialogFixture.h"

#include "control/ScanController.h"
#include "recognition/ScanResultDlg.h"
#include "res/Texts.h"

#include <QClipboard>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>

using Test::CDialogFixture;
using Test::CModalAnswer;
using EState = CScanController::EState;

namespace {

// Finding this text on the clipboard after a scan means that nothing was delivered.
const QString kBefore = QStringLiteral("held before the scan");

// The width tells pictures apart: ReadWidths() turns it into the recognised text, so the delivered
// text shows which picture was read.
QImage Picture(int width = 64)
{
    QImage image(width, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

/// The words of a line of names, as a table of cases writes them.
QStringList Words(const char* names)
{
    return QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts);
}

// Names instead of numbers make a failed comparison of state lists readable. A value without an
// enumerator has no key and gives an empty string.
QString Name(EState state)
{
    return QString::fromLatin1(QMetaEnum::fromType<EState>().valueToKey(int(state)));
}

/// What a scan does from its start.
enum class EAction
{
    End,     // the source ends without a picture
    Read,    // a picture is read to its end
    Cancel,  // the reading is cancelled under way
    Abandon, // the window goes while the picture is read
};

/// The controller with a window for its messages and the fixture's fake engine and
/// temporary folder; every state it passes through is noted.
class CControllerFixture
{
public:
    // The connection is made once m_scan exists, so the list holds the changes that follow its
    // construction, starting with the test's first call.
    CControllerFixture() : m_scan(m_window, m_fixture.Engine())
    {
        QObject::connect(&m_scan, &CScanController::StateChanged,
                         [this](EState state) { m_states.append(Name(state)); });
    }
    CScanController& Scan() { return m_scan; }
    Test::CFakeEngine& Engine() { return m_fixture.Engine(); }
    QWidget& Window() { return m_window; }
    const QStringList& States() const { return m_states; }
    QStringList Leftovers() const { return m_fixture.Leftovers(); }
    /// Makes the engine read the width of the picture it is given.
    void ReadWidths()
    {
        // At the Create step the engine knows the path of the picture file, so the picture can be
        // loaded back and its width set as the text before that text is fetched. A picture 77 wide
        // is read as "77".
        Engine().OnStep([this](Test::EFakeStep step) {
            if (step == Test::EFakeStep::Create)
                Engine().SetText(QString::number(QImage(Engine().CreatePath()).width()));
        });
    }

private:
    // The fixture and the window stand before m_scan because its constructor is given the window
    // and the engine. Members are destroyed in reverse order, so both outlive the controller.
    CDialogFixture m_fixture;
    QWidget m_window;
    CScanController m_scan;
    QStringList m_states;
};

} // namespace

// Test data columns need the type known to Qt's meta-type system. The macro specialises a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(EAction)

class TestScanController : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so no case sees
    // the clipboard of the one before.
    void init() { QGuiApplication::clipboard()->setText(kBefore); }

    void roadOfAScan_data();
    void roadOfAScan();
    void cancelAfterTheEngineFinishedDeliversNothing();
    void eachScanEndsOnce();
    void busyUntilTheScanHasEnded();
    void readingAhead_data();
    void readingAhead();
};

// The first four columns are the input, the others what must be seen afterwards. An empty
// "delivered" also means that the clipboard still holds kBefore.
void TestScanController::roadOfAScan_data()
{
    QTest::addColumn<bool>("begin");
    QTest::addColumn<EAction>("action");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<int>("failCode"); // 0: the reading works
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<int>("ended"); // how often Ended() came
    QTest::addColumn<QString>("delivered");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("message");

    const QString text = QStringLiteral("read text");
    const QString copied = Res::LoadString(Res::IDS_TEXT_COPIED);
    const QString noText = Res::LoadString(Res::IDS_NO_TEXT_FOUND);
    const QString failed = Res::LoadString(Res::IDP_OCR_FAILED);
    // A reading that runs to its end passes through Delivering even if it found nothing or failed;
    // a stopped one goes from Reading straight to Idle.
    const QStringList full = Words("Capturing Reading Delivering Idle");
    const QStringList cut = Words("Capturing Reading Idle");

    QTest::newRow("a source ends without a picture")
        << true << EAction::End << text << 0 << Words("Capturing Idle") << 1 << QString()
        << QString() << QString();
    QTest::newRow("a begun scan delivers its text")
        << true << EAction::Read << text << 0 << full << 1 << text << copied << QString();
    QTest::newRow("a picture read on its own ends without Ended")
        << false << EAction::Read << text << 0 << Words("Reading Delivering Idle") << 0 << text
        << copied << QString();
    QTest::newRow("a reading that finds nothing says so, delivers nothing")
        << true << EAction::Read << QString() << 0 << full << 1 << QString() << noText << QString();
    // A failure speaks through a message box and leaves the hint empty, whereas finding no text is
    // only a hint.
    QTest::newRow("a reading that throws ends in a message")
        << true << EAction::Read << text << int(Ocr::E_FAIL) << full << 1 << QString() << QString()
        << failed;
    QTest::newRow("cancelled while reading: nothing delivered, nothing said")
        << true << EAction::Cancel << text << 0 << cut << 1 << QString() << QString() << QString();
    QTest::newRow("abandoned while reading: the scan still ends")
        << true << EAction::Abandon << text << 0 << cut << 1 << QString() << QString() << QString();
}

// Sets the engine up for the row, attaches the spies, acts, waits for Idle and then compares every
// trace of the scan. The spies must be in place before Begin(), or early signals would be missed.
void TestScanController::roadOfAScan()
{
    QFETCH(bool, begin);
    QFETCH(EAction, action);
    QFETCH(QString, engineText);
    QFETCH(int, failCode);
    QFETCH(QStringList, states);
    QFETCH(int, ended);
    QFETCH(QString, delivered);
    QFETCH(QString, hint);
    QFETCH(QString, message);

    CControllerFixture fixture;
    CScanController& scan = fixture.Scan();
    fixture.Engine().SetText(engineText);
    if (failCode != 0)
        fixture.Engine().FailAt(Test::EFakeStep::Create, failCode);
    const bool stopped = action == EAction::Cancel || action == EAction::Abandon;
    // Atomic because the engine's callback may set it on the reading's thread while the test polls
    // it.
    std::atomic<bool> reading{false};
    if (stopped) {
        // The long OCR step keeps the reading under way until the stop arrives; a short one could
        // finish first and deliver its text.
        fixture.Engine().SetOcrTime(20000);
        fixture.Engine().OnStep([&reading](Test::EFakeStep step) {
            if (step == Test::EFakeStep::OCR)
                reading = true;
        });
    }
    QSignalSpy endedSpy(&scan, &CScanController::Ended);
    QSignalSpy hints(&scan, &CScanController::Hint);
    QSignalSpy started(&scan, &CScanController::ReadingStarted);
    QString shownMessage;
    // A modal box would otherwise wait for a user and hold up the test. The text is taken before
    // the window is closed, and only from a QMessageBox.
    const CModalAnswer modal([&](QWidget& window) {
        if (auto* box = qobject_cast<QMessageBox*>(&window))
            shownMessage = box->text();
        window.close();
    });

    if (begin)
        scan.Begin();
    if (action == EAction::End) {
        scan.End();
    } else {
        QVERIFY(scan.Read(Picture(77)));
        // The window's thread does not wait for the engine: the end comes later.
        QCOMPARE(scan.State(), EState::Reading);
        QCOMPARE(started.size(), 1);
        // 77 differs from the default width of 64, so the signal must carry the very picture given
        // to Read().
        QCOMPARE(started.at(0).at(0).value<QImage>().width(), 77);
        if (stopped) {
            // Stopped while the engine works on the picture.
            QTRY_VERIFY(reading);
            // The flag goes up when the OCR step is reported; the pause lets the engine get on
            // with that step before it is stopped.
            QTest::qWait(20);
        }
        if (action == EAction::Cancel) {
            scan.Cancel();
        } else if (action == EAction::Abandon) {
            scan.Abandon();
            // Abandon() has to be back at Idle when it returns, as its window may not live to see
            // more events. After Cancel() the test waits for Idle instead.
            QCOMPARE(scan.State(), EState::Idle);
        }
    }
    QTRY_COMPARE_WITH_TIMEOUT(scan.State(), EState::Idle, 5000);
    QTest::qWait(20); // nothing that arrives later reports the scan again

    QCOMPARE(fixture.States(), states);
    QCOMPARE(endedSpy.size(), ended);
    // A row without Begin() records no Ended signal, so there is no first entry to look at.
    if (ended > 0)
        QCOMPARE(endedSpy.at(0).at(0).toString(), delivered);
    QCOMPARE(scan.Delivered(), delivered);
    QCOMPARE(QGuiApplication::clipboard()->text(), delivered.isEmpty() ? kBefore : delivered);
    QCOMPARE(hints.isEmpty() ? QString() : hints.last().at(0).toString(), hint);
    QCOMPARE(shownMessage, message);
    // The engine is asked to cancel in the two stopped rows and in no other.
    QCOMPARE(fixture.Engine().CancelRequested(), stopped);
    // An override cursor applies to the whole application, so one left behind would outlast the
    // scan.
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(fixture.Leftovers(), QStringList());
}

void TestScanController::cancelAfterTheEngineFinishedDeliversNothing()
{
    // Esc just as the engine ends, before its end has been handled: the text is no longer
    // wanted and must not replace what the clipboard holds.
    CControllerFixture fixture;
    CScanController& scan = fixture.Scan();
    fixture.Engine().SetText(QStringLiteral("too late"));
    // Tells the test that the engine has reached the fetching of its text.
    std::atomic<bool> textTaken{false};
    fixture.Engine().OnStep([&](Test::EFakeStep step) {
        if (step == Test::EFakeStep::GetText)
            textTaken = true;
    });
    QSignalSpy hints(&scan, &CScanController::Hint);
    scan.Begin();
    QVERIFY(scan.Read(Picture()));
    // Sleeps on purpose instead of using QTRY_VERIFY, which would run the event loop and let the
    // end of the reading be handled before Cancel(). The limit is 500 times 10 ms, so 5 seconds.
    for (int i = 0; i < 500 && !textTaken; ++i)
        QThread::msleep(10);
    QVERIFY(textTaken);
    QThread::msleep(100); // the reading's thread ends; its end waits in the event queue
    scan.Cancel();
    // Here the event loop runs again, and the waiting end meets a scan that has already been
    // cancelled.
    QTRY_COMPARE(scan.State(), EState::Idle);
    QCOMPARE(QGuiApplication::clipboard()->text(), kBefore);
    QCOMPARE(scan.Delivered(), QString());
    QVERIFY(hints.isEmpty());
}

void TestScanController::eachScanEndsOnce()
{
    // The end of a scan answers the one who asked for it (a script waiting for the text):
    // a picture read later on its own must not answer again.
    CControllerFixture fixture;
    CScanController& scan = fixture.Scan();
    fixture.ReadWidths();
    QSignalSpy ended(&scan, &CScanController::Ended);
    scan.Begin();
    scan.End();
    // End() reports before it returns, so the count is compared without waiting.
    QCOMPARE(ended.size(), 1);
    // Without a Begin() this picture reaches the clipboard but adds no Ended; the total of 2 at
    // the end of the test depends on that.
    QVERIFY(scan.Read(Picture(50)));
    QTRY_COMPARE(scan.State(), EState::Idle);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("50"));
    scan.Begin();
    QVERIFY(scan.Read(Picture(60)));
    QTRY_COMPARE(scan.State(), EState::Idle);
    // Gives a surplus signal time to arrive before the count.
    QTest::qWait(20);
    QCOMPARE(ended.size(), 2);
    QCOMPARE(ended.at(1).at(0).toString(), QStringLiteral("60"));
}

void TestScanController::busyUntilTheScanHasEnded()
{
    CControllerFixture fixture;
    CScanController& scan = fixture.Scan();
    // The result dialog now stands between reading and clipboard, so Delivering lasts as long as
    // the dialog is open.
    scan.SetShowResult(true);
    fixture.Engine().SetText(QStringLiteral("shown first"));
    // Long enough for the reading still to be running after the 50 ms wait below.
    fixture.Engine().SetOcrTime(300);
    QVERIFY(!scan.IsBusy());
    scan.Begin();
    QVERIFY(scan.IsBusy());
    QVERIFY(scan.Read(Picture()));
    QVERIFY(scan.IsBusy());
    // A second picture while one is read is refused, not queued or mixed in.
    QVERIFY(!scan.Read(Picture(99)));
    QTest::qWait(50);
    QCOMPARE(scan.State(), EState::Reading);
    QVERIFY(scan.IsBusy());

    bool busyInDialog = false;
    bool refusedInDialog = false;
    // Runs while the dialog is open, in the middle of the delivery. What it sees is kept in flags
    // for the test to check, because a failing QVERIFY in here leaves only the lambda.
    const CModalAnswer answer([&](QWidget& window) {
        busyInDialog = scan.IsBusy() && scan.State() == EState::Delivering;
        refusedInDialog = !scan.Read(Picture(99));
        auto* result = qobject_cast<CScanResultDlg*>(&window);
        QVERIFY(result);
        QCOMPARE(result->parentWidget(), &fixture.Window());
        result->CopyButton().click();
    });
    QTRY_COMPARE_WITH_TIMEOUT(answer.Answered(), 1, 5000);
    QTRY_VERIFY(!scan.IsBusy());
    QVERIFY(busyInDialog);
    QVERIFY(refusedInDialog);
    // Both pictures of width 99 were refused, so the engine has worked once.
    QCOMPARE(int(fixture.Engine().Calls().count(QStringLiteral("OCR"))), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("shown first"));
}

// One OCR call means that the reading ahead was used, two that it was dropped and the released
// picture read afresh.
void TestScanController::readingAhead_data()
{
    QTest::addColumn<bool>("waitForIt"); // the reading ahead ends before the release
    QTest::addColumn<bool>("moved");     // the selection moved on after the rest
    QTest::addColumn<QRect>("released");
    QTest::addColumn<int>("ocrCalls");
    QTest::addColumn<QString>("delivered");

    // Must match the rectangle of the same name in readingAhead(), for which the reading ahead is
    // started.
    const QRect rested(10, 10, 100, 24);
    QTest::newRow("released where it rested: taken")
        << false << false << rested << 1 << QStringLiteral("100");
    QTest::newRow("taken once it has finished")
        << true << false << rested << 1 << QStringLiteral("100");
    QTest::newRow("released elsewhere: dropped, read again")
        << false << false << QRect(10, 10, 140, 24) << 2 << QStringLiteral("140");
    // The width is 100 either way, so only the number of OCR calls shows that the dropped reading
    // was not used.
    QTest::newRow("moved on and back: dropped, read again")
        << false << true << rested << 2 << QStringLiteral("100");
}

void TestScanController::readingAhead()
{
    QFETCH(bool, waitForIt);
    QFETCH(bool, moved);
    QFETCH(QRect, released);
    QFETCH(int, ocrCalls);
    QFETCH(QString, delivered);

    CControllerFixture fixture;
    CScanController& scan = fixture.Scan();
    fixture.ReadWidths();
    const QRect rested(10, 10, 100, 24);
    scan.Begin();
    scan.ReadAhead(rested, Picture(100));
    QVERIFY(scan.IsReadingAhead());
    // The same rectangle again does not start another reading.
    scan.ReadAhead(rested, Picture(100));
    // Reading ahead goes on behind the selection and must not move the scan out of Capturing.
    QCOMPARE(scan.State(), EState::Capturing);
    // The fetch of the text shows that the reading ahead is through its OCR step before the
    // release comes.
    if (waitForIt)
        QTRY_COMPARE(int(fixture.Engine().Calls().count(QStringLiteral("get_Text"))), 1);
    if (moved) {
        scan.DropReadAhead();
        QVERIFY(!scan.IsReadingAhead());
    }
    QSignalSpy ended(&scan, &CScanController::Ended);

    // The rectangle goes along with the picture so that it can be matched with the one read ahead.
    QVERIFY(scan.Read(Picture(released.width()), released));
    QVERIFY(!scan.IsReadingAhead());
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 5000);

    QCOMPARE(ended.at(0).at(0).toString(), delivered);
    QCOMPARE(QGuiApplication::clipboard()->text(), delivered);
    QCOMPARE(int(fixture.Engine().Calls().count(QStringLiteral("OCR"))), ocrCalls);
}

QTEST_MAIN(TestScanController)
#include "tst_ScanController.moc"
