/*
 * Runs CScreenOCRDlg::ScanBitmap() against a fake engine and checks what the user is left with:
 * clipboard, hint, message, button caption and temporary files. A test builds a CDialogFixture
 * with or without the result dialog, calls Create(), then tells the engine which text to give,
 * where to fail or what to do at a step. A CModalAnswer must be in place before ScanBitmap() is
 * called, because it answers the windows that open during the run. WaitForScan() then lets the run
 * finish before anything is compared.
 */
#include "support/DialogFixture.h"

#include "control/MenuButton.h"
#include "recognition/ScanResultDlg.h"
#include "res/Texts.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

using Test::CDialogFixture;
using Test::CModalAnswer;
using Test::ScanSettings;

namespace {

// What the test does with the result dialog. None also states that no such dialog may appear,
// which eachOutcome() checks.
enum class EAnswer
{
    None,
    Copy,
    Close,
    Escape,
    CloseBox,
};

const QString kBefore = QStringLiteral("held before the run");

// A blank picture is enough: the fake engine answers with the text it was given, whatever the
// pixels show.
QImage Picture()
{
    QImage image(64, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

// Lets the enum be a column of test data. It has to stand outside the unnamed namespace, since the
// macro specialises a template of Qt's.
Q_DECLARE_METATYPE(EAnswer)

class TestScanBitmap : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each row, so a clipboard that still holds kBefore proves that the
    // run left it alone.
    void init() { QGuiApplication::clipboard()->setText(kBefore); }

    void eachOutcome_data();
    void eachOutcome();
    void failedRemovalDeliversNothing();
    void textArrivesExactly_data();
    void textArrivesExactly();
    void temporaryFileIsPrivateAndInTmpdir();
    void waitCursorOnlyWhileBusy();
    void unusableTemporaryFolder_data();
    void unusableTemporaryFolder();
    void longRunKeepsTheWindowAnsweringAndCancels_data();
    void longRunKeepsTheWindowAnsweringAndCancels();
    void lineBreakChoiceReachesDialogAndClipboard_data();
    void lineBreakChoiceReachesDialogAndClipboard();
};

void TestScanBitmap::longRunKeepsTheWindowAnsweringAndCancels_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc on the main dialog") << QStringLiteral("escape");
    QTest::newRow("a click on the button") << QStringLiteral("click");
    QTest::newRow("the close box") << QStringLiteral("close");
}

// Cancels a run from inside its own event loop and expects the dialog to stay open, ready for the
// next scan, with nothing delivered.
void TestScanBitmap::longRunKeepsTheWindowAnsweringAndCancels()
{
    QFETCH(QString, how);
    // The result dialog is switched on, so its absence later is due to the cancel and not to the
    // settings.
    CDialogFixture fixture(ScanSettings(true));
    fixture.Create();
    fixture.Engine().SetText(QStringLiteral("never delivered"));
    // Far longer than the test allows, so that the run cannot end in time without the cancel.
    fixture.Engine().SetOcrTime(20000);
    CScreenOCRDlg& dialog = fixture.Dialog();
    // Esc and the close box would normally end a dialog; the spy shows that during a run they do
    // not.
    QSignalSpy ended(&dialog, &QDialog::finished);

    // Timer ticks during the run show that the event loop goes on.
    int ticks = 0;
    QString captionMeanwhile;
    bool busyMeanwhile = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        ++ticks;
        // The cancel is sent once, at the tenth tick, about 100 ms after the start. Later ticks
        // are merely counted.
        if (ticks != 10)
            return;
        captionMeanwhile = dialog.SourceButton().text();
        busyMeanwhile = dialog.IsBusy();
        if (how == u"escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (how == u"click")
            QTest::mouseClick(&dialog.SourceButton(), Qt::LeftButton, {},
                              QPoint(5, dialog.SourceButton().height() / 2));
        else
            dialog.close();
    });
    probe.start(10);
    // Closes whatever opens, so that an unwanted window shows up in the count below instead of
    // blocking the test.
    const CModalAnswer modal([](QWidget& window) { window.close(); });
    QElapsedTimer clock;
    clock.start();

    dialog.ScanBitmap(Picture());
    QVERIFY(fixture.WaitForScan());

    QVERIFY2(clock.elapsed() < 5000, "the run was not cancelled");
    QVERIFY(fixture.Engine().CancelRequested());
    QVERIFY(ticks >= 10);
    // Caption and busy state were recorded at the tenth tick, just before the cancel. Had that
    // tick not come, the caption would be empty and fail here.
    QCOMPARE(captionMeanwhile, Res::LoadString(Res::IDS_PROCESSING));
    QVERIFY(busyMeanwhile);
    QCOMPARE(modal.Answered(), 0); // neither the result dialog nor a message
    QCOMPARE(QGuiApplication::clipboard()->text(), kBefore);
    QCOMPARE(fixture.ShownHint(), QString());
    QCOMPARE(ended.size(), 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.IsBusy());
    QCOMPARE(fixture.Leftovers(), QStringList());
}

void TestScanBitmap::lineBreakChoiceReachesDialogAndClipboard_data()
{
    QTest::addColumn<bool>("showDialog");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("expected");
    const int para = CScreenOCRDlg::IDM_LINE_BREAKS_PARAGRAPHS,
              single = CScreenOCRDlg::IDM_LINE_BREAKS_SINGLE;
    // With the engine's text "one\r\ntwo\r\n\r\nthree", the paragraph choice turns the single
    // break into a blank and keeps the empty line. The single-line choice turns both into blanks.
    QTest::newRow("paragraphs, no dialog") << false << para << QStringLiteral("one two\n\nthree");
    QTest::newRow("single, no dialog") << false << single << QStringLiteral("one two three");
    QTest::newRow("paragraphs, shown and copied")
        << true << para << QStringLiteral("one two\n\nthree");
    QTest::newRow("single, shown and copied") << true << single << QStringLiteral("one two three");
}

void TestScanBitmap::lineBreakChoiceReachesDialogAndClipboard()
{
    QFETCH(bool, showDialog);
    QFETCH(int, choice);
    QFETCH(QString, expected);
    CDialogFixture fixture(ScanSettings(showDialog));
    fixture.Create();
    fixture.Engine().SetText(QStringLiteral("one\r\ntwo\r\n\r\nthree"));
    CScreenOCRDlg& dialog = fixture.Dialog();
    // The choice is made through the system menu's command after Create(), the way it would change
    // between two scans.
    dialog.OnSysCommand(choice);
    QString shown;
    const CModalAnswer modal([&](QWidget& window) {
        auto* result = qobject_cast<CScanResultDlg*>(&window);
        QVERIFY(result);
        // Read before Copy is clicked, because the click ends the dialog.
        shown = result->TextField().toPlainText();
        result->CopyButton().click();
    });
    dialog.ScanBitmap(Picture());
    QVERIFY(fixture.WaitForScan());
    // Without the dialog nothing fills the shown text, so the clipboard alone is compared.
    if (showDialog)
        QCOMPARE(shown, expected);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void TestScanBitmap::eachOutcome_data()
{
    QTest::addColumn<bool>("showDialog");
    QTest::addColumn<QString>("caption"); // empty: the button's own
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("failStep"); // -1: none
    QTest::addColumn<int>("failCode");
    QTest::addColumn<bool>("badAlloc");
    QTest::addColumn<EAnswer>("answer");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("message");
    // Kept apart from the expected text, because an empty string there could not tell "left alone"
    // from "emptied".
    QTest::addColumn<bool>("clipboardUnchanged");
    QTest::addColumn<QString>("clipboard");

    // The texts come from the resources, so the rows follow a change of wording.
    const QString copied = Res::LoadString(Res::IDS_TEXT_COPIED);
    const QString noText = Res::LoadString(Res::IDS_NO_TEXT_FOUND);
    const QString failed = Res::LoadString(Res::IDP_OCR_FAILED);
    const int none = -1;
    const int ocr = static_cast<int>(Test::EFakeStep::OCR);
    const int create = static_cast<int>(Test::EFakeStep::Create);
    const int getText = static_cast<int>(Test::EFakeStep::GetText);
    // Mixes all three kinds of line break, since the two ways of delivery treat them differently.
    const QString engineText = QStringLiteral("first line\r\nsecond\rthird\n");

    // Without the dialog the engine's text is copied as it is, with its \r characters.
    QTest::newRow("no dialog, text goes to the clipboard unchanged")
        << false << QString() << engineText << none << 0 << false << EAnswer::None << copied
        << QString() << false << engineText;
    QTest::newRow("no dialog, empty text leaves the clipboard alone")
        << false << QStringLiteral("My own caption") << QString() << none << 0 << false
        << EAnswer::None << noText << QString() << true << QString();
    // The dialog's text has each \r and each \n as a break of its own, so "\r\n" becomes an empty
    // line: "first line\n\nsecond".
    QTest::newRow("dialog, Copy delivers the text as shown")
        << true << QString() << engineText << none << 0 << false << EAnswer::Copy << copied
        << QString() << false << QStringLiteral("first line\n\nsecond\nthird\n");
    // An empty text still opens the dialog. Copy then keeps the clipboard and gives no hint,
    // unlike the run without a dialog, which reports that no text was found.
    QTest::newRow("dialog, Copy of an empty text leaves the clipboard alone, without a hint")
        << true << QString() << QString() << none << 0 << false << EAnswer::Copy << QString()
        << QString() << true << QString();
    QTest::newRow("dialog, Close leaves the earlier text")
        << true << QStringLiteral("Custom") << engineText << none << 0 << false << EAnswer::Close
        << QString() << QString() << true << QString();
    QTest::newRow("dialog, Esc leaves the earlier text")
        << true << QString() << engineText << none << 0 << false << EAnswer::Escape << QString()
        << QString() << true << QString();
    QTest::newRow("dialog, close box leaves the earlier text")
        << true << QString() << engineText << none << 0 << false << EAnswer::CloseBox << QString()
        << QString() << true << QString();
    // A failed recognition shows the message in place of the result dialog, even though that
    // dialog is switched on.
    QTest::newRow("recognition fails with the engine's own code: message 102")
        << true << QStringLiteral("Custom") << engineText << ocr
        << static_cast<int>(Ocr::OCR_E_RECOGNITION) << false << EAnswer::None << QString() << failed
        << true << QString();
    QTest::newRow("open fails with E_FAIL: message 102")
        << false << QString() << engineText << create << static_cast<int>(Ocr::E_FAIL) << false
        << EAnswer::None << QString() << failed << true << QString();
    // The code decides, not the step: opening fails here as in the row above, but with a code
    // other than E_FAIL, and nothing is shown.
    QTest::newRow("open fails with another code: silence")
        << false << QString() << engineText << create << static_cast<int>(Ocr::E_FILE_NOT_FOUND)
        << false << EAnswer::None << QString() << QString() << true << QString();
    QTest::newRow("text fails with another code: silence, no dialog")
        << true << QString() << engineText << getText << static_cast<int>(Ocr::E_OUTOFMEMORY)
        << false << EAnswer::None << QString() << QString() << true << QString();
    // The failure code is 0 because it is not used: the engine throws at this step instead of
    // returning a code.
    QTest::newRow("memory runs out inside the engine: message")
        << false << QStringLiteral("Custom") << engineText << getText << 0 << true << EAnswer::None
        << QString() << QStringLiteral("Out of memory.") << true << QString();
}

void TestScanBitmap::eachOutcome()
{
    QFETCH(bool, showDialog);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(int, failStep);
    QFETCH(int, failCode);
    QFETCH(bool, badAlloc);
    QFETCH(EAnswer, answer);
    QFETCH(QString, hint);
    QFETCH(QString, message);
    QFETCH(bool, clipboardUnchanged);
    QFETCH(QString, clipboard);

    CDialogFixture fixture(ScanSettings(showDialog));

    fixture.Create();
    fixture.Engine().SetText(text);
    // A step of -1 leaves the engine without a fault. For the others, the memory flag chooses
    // between throwing and returning the code.
    if (failStep >= 0 && badAlloc)
        fixture.Engine().ThrowBadAllocAt(static_cast<Test::EFakeStep>(failStep));
    else if (failStep >= 0)
        fixture.Engine().FailAt(static_cast<Test::EFakeStep>(failStep), failCode);
    CScreenOCRDlg& dialog = fixture.Dialog();
    if (!caption.isEmpty())
        dialog.SourceButton().setText(caption);
    // Read after a custom caption was set, so the comparison at the end covers both the button's
    // own caption and a changed one.
    const QString captionBefore = dialog.SourceButton().text();

    QString shownText;
    QString shownMessage;
    QString captionMeanwhile;
    bool resultDialogShown = false;
    // One handler serves message boxes and the result dialog alike, and notes the caption first,
    // while the run is still going on.
    const CModalAnswer modal([&](QWidget& window) {
        captionMeanwhile = dialog.SourceButton().text();
        if (auto* box = qobject_cast<QMessageBox*>(&window)) {
            shownMessage = box->text();
            box->done(QMessageBox::Ok);
            return;
        }
        auto* result = qobject_cast<CScanResultDlg*>(&window);
        // An unknown window is closed, or its modal loop would keep the test waiting.
        if (result == nullptr) {
            window.close();
            return;
        }
        resultDialogShown = true;
        QCOMPARE(result->parentWidget(), &dialog);
        QVERIFY(result->isModal());
        // Taken before the answer, since each answer below closes the dialog.
        shownText = result->TextField().toPlainText();
        switch (answer) {
        case EAnswer::Copy:
            result->CopyButton().click();
            break;
        case EAnswer::Escape:
            QTest::keyClick(result, Qt::Key_Escape);
            break;
        case EAnswer::CloseBox:
            result->close();
            break;
        // Serves Close and also None: a dialog that should not have opened is still closed, and
        // the check after the run reports it.
        default:
            result->CloseButton().click();
            break;
        }
    });

    dialog.ScanBitmap(Picture());
    QVERIFY(fixture.WaitForScan());

    QCOMPARE(resultDialogShown, answer != EAnswer::None);
    if (resultDialogShown)
        QCOMPARE(shownText, ToPlatformLineBreaks(text));
    QCOMPARE(shownMessage, message);
    // The caption was noted in the window handler, so it stays empty in the rows where no window
    // opens.
    if (resultDialogShown || !message.isEmpty())
        QCOMPARE(captionMeanwhile, Res::LoadString(Res::IDS_PROCESSING));
    QCOMPARE(fixture.ShownHint(), hint);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboardUnchanged ? kBefore : clipboard);
    QCOMPARE(dialog.SourceButton().text(), captionBefore);
    QCOMPARE(fixture.Leftovers(), QStringList());
    // Holds for the failing rows too: the engine was handed a file in the run's folder even when
    // opening it then failed.
    QVERIFY(fixture.Engine().CreatePath().startsWith(fixture.RunFolder() + QStringLiteral("/SC")));
}

// The text counts as delivered only once the picture's file is gone: if the removal fails, a
// message takes the place of the text.
void TestScanBitmap::failedRemovalDeliversNothing()
{
    CDialogFixture fixture(ScanSettings(false));
    fixture.Create();
    fixture.Engine().SetText(QStringLiteral("never delivered"));
    // Something takes the file's place while the engine reads: a folder cannot be unlinked.
    fixture.Engine().OnStep([&fixture](Test::EFakeStep step) {
        // The swap waits for GetText, when the picture has already been read, so the removal is
        // the one thing that fails.
        if (step != Test::EFakeStep::GetText)
            return;
        const QString path = fixture.Engine().CreatePath();
        QFile::remove(path);
        QDir().mkdir(path);
    });
    QString shownMessage;
    const CModalAnswer modal([&](QWidget& window) {
        if (auto* box = qobject_cast<QMessageBox*>(&window))
            shownMessage = box->text();
        window.close();
    });

    fixture.Dialog().ScanBitmap(Picture());
    QVERIFY(fixture.WaitForScan());

    QVERIFY2(shownMessage.contains(fixture.Engine().CreatePath()), qPrintable(shownMessage));
    // Linux answers unlink() on a folder with EISDIR, where POSIX names EPERM, so this expectation
    // is bound to Linux.
    QVERIFY2(shownMessage.contains(qt_error_string(EISDIR)), qPrintable(shownMessage));
    // The engine did return its text, but it must not reach the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), kBefore);
    QCOMPARE(fixture.ShownHint(), QString());
    QCOMPARE(fixture.Dialog().SourceButton().text(), QStringLiteral("Select Region..."));
}

void TestScanBitmap::textArrivesExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one character") << QStringLiteral("x");
    // The character beyond 16 bits takes two QChars, a surrogate pair, and both have to survive
    // the trip.
    QTest::newRow("umlauts, tab and a character beyond 16 bits")
        << QStringLiteral("Größe Straße\t\U0001F600 end");
    // toPlainText() of a Qt text field turns a non-breaking space into a plain one, so this row
    // fails if Copy takes its text from there.
    QTest::newRow("non-breaking space and trailing blanks") << QStringLiteral("a\u00A0b  ");
    QTest::newRow("long text") << QString(100000, QLatin1Char('w'));
}

void TestScanBitmap::textArrivesExactly()
{
    QFETCH(QString, text);
    // Both ways of delivery must give the same text, so each gets a dialog of its own.
    for (const bool showDialog : {false, true}) {
        CDialogFixture fixture(ScanSettings(showDialog));
        fixture.Create();
        fixture.Engine().SetText(text);
        const CModalAnswer modal([](QWidget& window) {
            if (auto* result = qobject_cast<CScanResultDlg*>(&window))
                result->CopyButton().click();
            else
                window.close();
        });
        fixture.Dialog().ScanBitmap(Picture());
        QVERIFY(fixture.WaitForScan());
        const QString delivered = QGuiApplication::clipboard()->text();
        // The lengths come first: for the long text a wrong size says more than two strings cut
        // short in the report.
        QCOMPARE(delivered.size(), text.size());
        QCOMPARE(delivered, text);
    }
}

void TestScanBitmap::temporaryFileIsPrivateAndInTmpdir()
{
    CDialogFixture fixture(ScanSettings(false));
    fixture.Create();
    fixture.Engine().SetText(QStringLiteral("text"));
    QFile::Permissions permissions;
    qint64 size = -1;
    fixture.Engine().OnStep([&](Test::EFakeStep step) {
        // The file is looked at while the engine opens it, because it no longer exists after the
        // run.
        if (step != Test::EFakeStep::Create)
            return;
        const QFileInfo info(fixture.Engine().CreatePath());
        permissions = info.permissions();
        size = info.size();
    });

    fixture.Dialog().ScanBitmap(Picture());
    QVERIFY(fixture.WaitForScan());

    const QFileInfo file(fixture.Engine().CreatePath());
    // absolutePath() does not resolve links, so the engine must have been given a path that was
    // already resolved.
    QCOMPARE(file.absolutePath(), QFileInfo(fixture.RunFolder()).canonicalFilePath());
    const QFileInfo folder(fixture.RunFolder());
    // In Qt's permission bits 0x0070 is the group and 0x0007 the others; neither may have any
    // right to the folder.
    QCOMPARE(folder.permissions() & 0x0077, QFile::Permissions());
    // "SC" and six more characters.
    QCOMPARE(file.fileName().size(), 8);
    QVERIFY(file.fileName().startsWith(QStringLiteral("SC")));
    // Qt reports the owner's rights a second time as those of the current user when both are the
    // same, so these four flags mean read and write for the owner alone.
    QCOMPARE(permissions,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // The size starts at -1, so this also fails if the callback did not run.
    QVERIFY2(size > 0, "the picture was not written into the file the engine reads");
    QVERIFY(!file.exists());
}

void TestScanBitmap::waitCursorOnlyWhileBusy()
{
    CDialogFixture fixture(ScanSettings(true));
    fixture.Create();
    fixture.Engine().SetText(QStringLiteral("text"));
    bool busyWhileReading = false;
    fixture.Engine().OnStep([&](Test::EFakeStep step) {
        if (step == Test::EFakeStep::OCR) {
            // The pointer is null while no override cursor is set, hence the test for null before
            // the shape is read.
            const QCursor* cursor = QGuiApplication::overrideCursor();
            busyWhileReading = cursor && cursor->shape() == Qt::WaitCursor;
        }
    });
    // The result dialog must be answerable with the normal cursor.
    bool busyInDialog = true;
    // Starting from true, the flag turns false only if the dialog was really answered without an
    // override cursor.
    CModalAnswer answer([&](QWidget& dialog) {
        busyInDialog = QGuiApplication::overrideCursor() != nullptr;
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });

    fixture.Dialog().ScanBitmap(Picture());
    QVERIFY(fixture.WaitForScan());

    QVERIFY(busyWhileReading);
    QCOMPARE(answer.Answered(), 1);
    QVERIFY(!busyInDialog);
    // The cursor must also be gone after the dialog has closed, or it would cover the whole
    // application.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestScanBitmap::unusableTemporaryFolder_data()
{
    QTest::addColumn<QString>("folder"); // relative to a scratch folder
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("missing folder") << QStringLiteral("gone/away") << false;
    QTest::newRow("a file, not a folder") << QStringLiteral("plain-file") << false;
    QTest::newRow("read-only folder") << QStringLiteral("locked") << true;
}

// With no usable place for the picture, the run must stop before the engine is called and name the
// folder in its message.
void TestScanBitmap::unusableTemporaryFolder()
{
    QFETCH(QString, folder);
    QFETCH(bool, readOnly);
    // Permission bits do not hold root back, so the read-only row would find a usable folder.
    if (readOnly && ::geteuid() == 0)
        QSKIP("root writes into read-only folders");

    QTemporaryDir scratch;
    QFile plain(scratch.filePath(QStringLiteral("plain-file")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("locked")));
    // Read and execute let the owner enter the folder and list it, but not create a file in it.
    QFile::setPermissions(scratch.filePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::ExeOwner);

    CDialogFixture fixture(ScanSettings(false));

    fixture.Create();
    fixture.Engine().SetText(QStringLiteral("text"));
    const QString path = scratch.filePath(folder);
    // Set after Create(), so the dialog starts with a good folder and meets the bad one at the
    // scan.
    qputenv("TMPDIR", QFile::encodeName(path));
    QString shownMessage;
    const CModalAnswer modal([&](QWidget& window) {
        if (auto* box = qobject_cast<QMessageBox*>(&window))
            shownMessage = box->text();
        window.close();
    });

    fixture.Dialog().ScanBitmap(Picture());
    QVERIFY(fixture.WaitForScan());

    // Just the first line of the resource text is compared here; the path is looked for separately
    // below.
    QVERIFY2(shownMessage.startsWith(
                 Res::LoadString(Res::IDS_TEMP_FOLDER_FAILED).section(QLatin1Char('\n'), 0, 0)),
             qPrintable(shownMessage));
    QVERIFY2(shownMessage.contains(path), qPrintable(shownMessage));
    // An empty list of calls shows that the engine was not even asked to open a picture.
    QCOMPARE(fixture.Engine().Calls(), QStringList());
    QCOMPARE(QGuiApplication::clipboard()->text(), kBefore);
    QCOMPARE(fixture.Dialog().SourceButton().text(), QStringLiteral("Select Region..."));
    QFile::setPermissions(scratch.filePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_MAIN(TestScanBitmap)
#include "tst_ScanBitmap.moc"
