/*
 * Tests how a running instance answers the requests that later starts send over a local socket.
 * Each test row gets a fresh CChannelRequests listening in its own temporary directory, a
 * CFakeDialog that records what the requests make it do, and CLaterStart clients that write
 * encoded messages and parse the answers. The clients are read through the test's own event loop,
 * so the tests wait with the QTRY macros. An accepted scan leaves the fake busy; a test plays its
 * end by clearing busy and then calling OnScanFinished.
 */
#include "app/ChannelRequests.h"
#include "res/Texts.h"
#include "vob/CommandChannel.h"
#include "vob/CommandMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using Vob::CCommandMessage;
using Vob::MessageKind;
using Vob::PrintFormat;
using Vob::ScanSource;

Q_DECLARE_METATYPE(Vob::MessageKind)
Q_DECLARE_METATYPE(Vob::PrintFormat)

namespace {

/// The dialog as far as the requests see it: busy from RunSource until the test ends the
/// scan, as the real one is.
class CFakeDialog : public CChannelRequests::ITarget
{
public:
    void BringToFront(const QByteArray& activationToken) override
    {
        fronts.append(activationToken);
    }
    bool IsBusy() const override { return busy; }
    void RunSource(int commandId) override
    {
        sources.append(commandId);
        busy = true;
    }
    const SPageWords& LastReading() const override { return reading; }

    // One entry for each call, so a test sees both how often the dialog was raised and whether the
    // token arrived unchanged.
    QList<QByteArray> fronts;
    QList<int> sources;
    bool busy = false;
    // Has to be filled before OnScanFinished, since the printed formats are checked against its
    // word and box.
    SPageWords reading;
};

/// A later start at the other end, read through the event loop.
class CLaterStart
{
public:
    // True means that bytes have gone out, not that an answer has come; flush() returns false when
    // it could write nothing.
    bool Send(const QString& path, const QByteArray& request)
    {
        m_socket.connectToServer(path);
        if (!m_socket.waitForConnected(2000))
            return false;
        m_socket.write(request);
        return m_socket.flush();
    }
    /// The answers that have come so far.
    QList<Vob::SMessage> Answers()
    {
        // The bytes are kept for good and parsed from the start at each call. Repeated calls, as
        // QTRY_COMPARE makes them, therefore give the whole list again, and a message received by
        // half is completed by a later call.
        m_bytes += m_socket.readAll();
        QList<Vob::SMessage> answers;
        QByteArrayView rest(m_bytes);
        for (;;) {
            const auto parsed = CCommandMessage::Parse(rest, CCommandMessage::kMaxAnswerPayload);
            // This also ends the loop when nothing is left to parse.
            if (parsed.status != CCommandMessage::Status::Complete)
                return answers;
            answers.append(parsed.message);
            rest = rest.sliced(parsed.consumed);
        }
    }
    QList<MessageKind> Kinds()
    {
        QList<MessageKind> kinds;
        for (const Vob::SMessage& answer : Answers())
            kinds.append(answer.kind);
        return kinds;
    }
    // A socket that has never been connected counts as closed too, so this says something only
    // after a successful Send.
    bool IsClosed() const { return m_socket.state() == QLocalSocket::UnconnectedState; }
    // abort() drops the connection at once, without waiting for bytes still to be written.
    void Leave() { m_socket.abort(); }

private:
    QLocalSocket m_socket;
    QByteArray m_bytes;
};

/// One word read, so that the formats for scripts have a box to give.
SPageWords OneWord()
{
    SPageWords page;
    page.size = QSize(120, 40);
    page.readText = QStringLiteral("Wörter");
    page.text = page.readText;
    // The box at 4, 6 with the size 60 × 14 returns as columns in VerifyPrinted's TSV check, and
    // the page width of 120 in its JSON check; change them together.
    page.words.append({{0, 6}, QRect(4, 6, 60, 14), 0, 0, 90.f});
    return page;
}

} // namespace

class TestChannelRequests : public QObject
{
    Q_OBJECT
    /// Where the running instance stands when a request comes.
    enum State
    {
        Starting,   ///< the dialog has not been made yet
        Ready,      ///< nothing runs
        DialogBusy, ///< a scan, a modal window or a menu
        OwnScan,    ///< the scan this start's own command line asked for
    };

private slots:
    void init()
    {
        // A new directory for each row, so that no socket file of an earlier row stands at the
        // path.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("channel"));
        m_dialog = std::make_unique<CFakeDialog>();
        m_requests = std::make_unique<CChannelRequests>(*m_dialog);
        QVERIFY(m_requests->Listen(m_path));
    }
    void cleanup()
    {
        // The reverse of init(): the requests go before the dialog they call, and the directory
        // goes last, once nothing listens in it any more.
        m_requests.reset();
        m_dialog.reset();
        m_dir.reset();
    }

    void eachRequestGetsItsAnswer_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("state");
        QTest::addColumn<MessageKind>("answer");
        // The command id RunSource must have received, 0 when it must not have been called.
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("front");

        // The test compares the recorded token with the same literal, so both have to change
        // together.
        const QByteArray show = CCommandMessage::EncodeActivate("desk-42_TOKEN");
        const auto scan = [](ScanSource source, bool print = false) {
            return CCommandMessage::EncodeScan(source, print);
        };
        const auto row = [](const char* name, const QByteArray& request, State state,
                            MessageKind answer, int source, bool front) {
            // QTest wants each streamed value to have exactly its column's type, so the state goes
            // in as an int.
            QTest::newRow(name) << request << int(state) << answer << source << front;
        };
        const int none = 0;
        row("show", show, Ready, MessageKind::Accepted, none, true);
        // Bringing forward never waits: it raises a start-up message or an open dialog.
        row("show while starting", show, Starting, MessageKind::Accepted, none, true);
        row("show while busy", show, DialogBusy, MessageKind::Accepted, none, true);
        row("region", scan(ScanSource::Region), Ready, MessageKind::Accepted, Res::ID_SOURCE_REGION,
            false);
        // The names differ here: the channel's Window is the dialog's foreground command.
        row("window", scan(ScanSource::Window), Ready, MessageKind::Accepted,
            Res::ID_SOURCE_FOREGROUND, false);
        row("clipboard", scan(ScanSource::Clipboard), Ready, MessageKind::Accepted,
            Res::ID_SOURCE_CLIPBOARD, false);
        row("printed window", scan(ScanSource::Window, true), Ready, MessageKind::Accepted,
            Res::ID_SOURCE_FOREGROUND, false);
        // Before the dialog has been made there is nothing to run a scan, although nothing
        // runs and no window is open yet.
        row("region before the dialog is there", scan(ScanSource::Region), Starting,
            MessageKind::Busy, none, false);
        row("printed before the dialog is there", scan(ScanSource::Region, true), Starting,
            MessageKind::Busy, none, false);
        row("region while the dialog is busy", scan(ScanSource::Region), DialogBusy,
            MessageKind::Busy, none, false);
        row("printed while the dialog is busy", scan(ScanSource::Clipboard, true), DialogBusy,
            MessageKind::Busy, none, false);
        row("region during this start's own scan", scan(ScanSource::Region), OwnScan,
            MessageKind::Busy, none, false);
    }
    void eachRequestGetsItsAnswer()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, state);
        QFETCH(MessageKind, answer);
        QFETCH(int, source);
        QFETCH(bool, front);

        // Starting is simply the time before this call; the other states all need it.
        if (state != Starting)
            m_requests->SetDialogReady();
        // In OwnScan the fake itself stays free, so a Busy answer there can come only from this
        // flag, not from IsBusy().
        m_requests->SetOwnScanRunning(state == OwnScan);
        m_dialog->busy = state == DialogBusy;
        CLaterStart later;
        QVERIFY(later.Send(m_path, request));

        QTRY_COMPARE(later.Kinds(), QList<MessageKind>{answer});
        // The records are compared without another wait: the target must have been called by the
        // time the answer is read.
        QCOMPARE(m_dialog->sources, source != 0 ? QList<int>{source} : QList<int>{});
        QCOMPARE(m_dialog->fronts, front ? QList<QByteArray>{QByteArrayLiteral("desk-42_TOKEN")}
                                         : QList<QByteArray>{});
        // Only a printing start that was taken waits on for its text.
        const std::optional<Vob::SRequest> decoded = CCommandMessage::DecodeRequest(
            CCommandMessage::Parse(request, CCommandMessage::kMaxRequestPayload).message);
        QVERIFY(decoded);
        if (answer == MessageKind::Accepted && decoded->print) {
            // A close would be noticed only while events run, so it gets 50 ms to show before the
            // connection counts as held.
            QTest::qWait(50);
            QVERIFY(!later.IsClosed());
        } else
            QTRY_VERIFY(later.IsClosed());
    }

    void printedTextComesWhenTheScanEnds_data()
    {
        QTest::addColumn<PrintFormat>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MessageKind>("kind");

        QTest::newRow("text") << PrintFormat::Text << QStringLiteral("Wörter") << MessageKind::Text;
        QTest::newRow("tsv") << PrintFormat::Tsv << QStringLiteral("Wörter") << MessageKind::Text;
        QTest::newRow("json") << PrintFormat::Json << QStringLiteral("Wörter") << MessageKind::Text;
        // Cancelled, nothing found or failed: the start ends with its own exit code.
        QTest::newRow("text, none found") << PrintFormat::Text << QString() << MessageKind::NoText;
        QTest::newRow("json, none found") << PrintFormat::Json << QString() << MessageKind::NoText;
    }
    // Accepting the first start's scan makes the fake busy, and that alone turns the second start
    // away. The row's text then goes to OnScanFinished as the outcome of the scan.
    void printedTextComesWhenTheScanEnds()
    {
        QFETCH(PrintFormat, format);
        QFETCH(QString, text);
        QFETCH(MessageKind, kind);

        m_requests->SetDialogReady();
        CLaterStart later;
        QVERIFY(later.Send(m_path, CCommandMessage::EncodeScan(ScanSource::Region, true, format)));
        QTRY_COMPARE(later.Kinds(), QList<MessageKind>{MessageKind::Accepted});

        // Another start meanwhile finds the scan running and is not taken.
        CLaterStart other;
        QVERIFY(other.Send(m_path, CCommandMessage::EncodeScan(ScanSource::Clipboard, true)));
        QTRY_COMPARE(other.Kinds(), QList<MessageKind>{MessageKind::Busy});

        // Filled in for the rows without text as well, so NoText there follows from the text
        // handed over and not from an empty reading.
        m_dialog->reading = OneWord();
        m_dialog->busy = false;
        m_requests->OnScanFinished(text);
        QTRY_COMPARE(later.Answers().size(), 2);
        // Answers() gives the whole history: Accepted stands at 0 and the result at 1.
        const Vob::SMessage result = later.Answers().at(1);
        QCOMPARE(result.kind, kind);
        QTRY_VERIFY(later.IsClosed());
        // The start that was turned away still has only its Busy; the printed text did not reach
        // it.
        QCOMPARE(other.Answers().size(), 1);
        // VerifyPrinted expects the word in every format, so the rows without one end here.
        if (kind == MessageKind::NoText) {
            QVERIFY(result.payload.isEmpty());
            return;
        }
        VerifyPrinted(format, QString::fromUtf8(result.payload));
    }

    void aPrintingStartThatLeftGetsNothing()
    {
        m_requests->SetDialogReady();
        {
            CLaterStart later;
            QVERIFY(later.Send(m_path, CCommandMessage::EncodeScan(ScanSource::Region, true)));
            QTRY_COMPARE(later.Kinds(), QList<MessageKind>{MessageKind::Accepted});
            // Leaves while its scan still runs, as far as the fake is concerned: busy stays set
            // until it is cleared below.
            later.Leave();
        }
        // The connection has gone with its peer before the scan ended.
        QTest::qWait(100);
        m_dialog->busy = false;
        // This has to pass without anyone to receive the text. The cleared busy flag is what lets
        // the next request be accepted.
        m_requests->OnScanFinished(QStringLiteral("late"));

        // A scan of the user's own afterwards is nobody's to print, and the next start is served.
        m_requests->OnScanFinished(QStringLiteral("mine"));
        CLaterStart next;
        QVERIFY(next.Send(m_path, CCommandMessage::EncodeScan(ScanSource::Window, false)));
        QTRY_COMPARE(next.Kinds(), QList<MessageKind>{MessageKind::Accepted});
        // Exactly two runs, one for each accepted request: neither call of OnScanFinished may
        // start a scan.
        QCOMPARE(m_dialog->sources,
                 (QList<int>{int(Res::ID_SOURCE_REGION), int(Res::ID_SOURCE_FOREGROUND)}));
    }

    void laterStartsFindNobodyOnceListeningHasStopped()
    {
        // With the dialog ready, the failing connection below is due to the end of listening and
        // not to an unfinished start.
        m_requests->SetDialogReady();
        m_requests->StopListening();
        Vob::CCommandClient client;
        QVERIFY(!client.Connect(m_path));
        QVERIFY(m_dialog->sources.isEmpty());
    }

    void commandsAndChannelSourcesMatch_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<ScanSource>("source");
        QTest::newRow("region") << int(Res::ID_SOURCE_REGION) << ScanSource::Region;
        QTest::newRow("window") << int(Res::ID_SOURCE_FOREGROUND) << ScanSource::Window;
        QTest::newRow("clipboard") << int(Res::ID_SOURCE_CLIPBOARD) << ScanSource::Clipboard;
    }
    void commandsAndChannelSourcesMatch()
    {
        // What a later start sends for its command line is what the running one runs.
        QFETCH(int, command);
        QFETCH(ScanSource, source);
        // Both directions are checked on the same pair, so the two mappings stay each other's
        // inverse for these three commands.
        QCOMPARE(CChannelRequests::SourceOfCommand(command), source);
        QCOMPARE(CChannelRequests::CommandOfSource(source), command);
    }

private:
    // Compares the printed text with what OneWord() holds. A failing check returns only from this
    // function and its caller runs on, so the call stands last in the test.
    static void VerifyPrinted(PrintFormat format, const QString& printed)
    {
        switch (format) {
        case PrintFormat::Text:
            QCOMPARE(printed, QStringLiteral("Wörter"));
            return;
        case PrintFormat::Tsv: {
            // The header and one row with the word's box; the printer adds the last line end.
            QVERIFY(!printed.endsWith(u'\n'));
            // A line end after the last row would make split() give a third, empty entry.
            const QStringList rows = printed.split(u'\n');
            QCOMPARE(rows.size(), 2);
            QVERIFY(rows.at(0).startsWith(QStringLiteral("page\t")));
            // The tabs on both sides make whole columns match: a left edge of 14 would not pass
            // for 4.
            QVERIFY2(rows.at(1).contains(QStringLiteral("\t4\t6\t60\t14\t")),
                     qPrintable(rows.at(1)));
            QVERIFY(rows.at(1).endsWith(QStringLiteral("\tWörter")));
            return;
        }
        case PrintFormat::Json: {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(printed.toUtf8(), &error);
            // Checked first, because a failed parse gives an empty document and the page count
            // below would hide the real reason.
            QCOMPARE(error.error, QJsonParseError::NoError);
            const QJsonArray pages = document.object().value(QStringLiteral("pages")).toArray();
            QCOMPARE(pages.size(), 1);
            const QJsonObject page = pages.at(0).toObject();
            QCOMPARE(page.value(QStringLiteral("text")).toString(), QStringLiteral("Wörter"));
            QCOMPARE(page.value(QStringLiteral("width")).toInt(), 120);
            return;
        }
        }
    }

    // Declared in the order init() fills them, so destruction, which runs in reverse, also takes
    // the requests down before the dialog.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<CFakeDialog> m_dialog;
    std::unique_ptr<CChannelRequests> m_requests;
};

// The sockets need an event loop but the fake dialog has no widgets, so a QCoreApplication is
// enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestChannelRequests)
#include "tst_channelrequests.moc"
