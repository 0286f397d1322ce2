/*
 * Holds the command channel to its wire format and the server to its conduct towards good, bad,
 * slow and foreign peers. The format tests work on byte arrays alone. The server tests connect
 * over a real local socket in a temporary folder, and a signal spy collects each request together
 * with the connection to answer it on. Server and peer mostly share one thread, so the server
 * makes progress only while a QTRY macro or qWait() runs the event loop. Where a peer of another
 * user is needed, the separate program channel_probe plays it.
 */
#include "vob/CommandChannel.h"
#include "vob/CommandMessage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using Vob::CCommandClient;
using Vob::CCommandConnection;
using Vob::CCommandMessage;
using Vob::CCommandServer;
using Vob::MessageKind;
using Vob::PrintFormat;
using Vob::ScanSource;
using Vob::SRequest;
using Status = Vob::CCommandMessage::Status;

// The enums serve as table columns, and QTest passes column values through Qt's meta-type system.
Q_DECLARE_METATYPE(Vob::MessageKind)
Q_DECLARE_METATYPE(Vob::ScanSource)

namespace {

// Requests and answers have separate limits. Parse() refuses a length above the limit it is given,
// so each test passes the one for the direction it is about.
constexpr qsizetype kRequestLimit = CCommandMessage::kMaxRequestPayload;
constexpr qsizetype kAnswerLimit = CCommandMessage::kMaxAnswerPayload;
// Given to setpriv as user and group id, and to SetAcceptedUser() when that user is to be let in.
constexpr uid_t kNobody = 65534;

// Frames are put together byte by byte here rather than with Encode, so that the parser is
// held to the wire format and not merely to its own writer.
QByteArray Header(std::uint8_t kind, std::uint32_t length, std::uint8_t version = 1)
{
    // A header is ten bytes: four of magic, one of version, one of kind and four of length. The
    // length is the caller's to choose, so a header can announce a payload that does not follow.
    QByteArray header("QLNC");
    header += char(version);
    header += char(kind);
    // Lowest byte first, whatever the machine's own order: 70000 is 0x11170 and goes out as 70 11
    // 01 00.
    for (int shift = 0; shift < 32; shift += 8)
        header += char((length >> shift) & 0xFF);
    return header;
}

// Takes the kind as a bare number, so that frames can also carry kinds the enum does not have.
QByteArray Frame(std::uint8_t kind, const QByteArray& payload = {})
{
    return Header(kind, std::uint32_t(payload.size())) + payload;
}

QByteArray Frame(MessageKind kind, const QByteArray& payload = {})
{
    return Frame(std::uint8_t(kind), payload);
}

// Since 131 is odd, 256 bytes in a row are all different: 7, 138, 13 and so on. A lost or shifted
// piece shows unless it is a multiple of 256 long, and zero bytes as well as bytes above 0x7F
// occur.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + 7) & 0xFF);
    return bytes;
}

// lstat() does not follow a symlink but describes the link itself, which is what lets a test see
// whether the link was replaced. Empty when the path does not exist or cannot be examined.
std::optional<struct stat> LStat(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

/// A socket file nobody listens at any more, as a killed instance leaves it.
bool MakeStaleSocket(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // A name as long as the array is refused too, because one byte must remain for the terminating
    // zero. That zero comes from the cleared address, as only the name is copied.
    if (native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), std::size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // bind() creates the file, and closing the descriptor does not remove it. What is left is a
    // socket file whose connections are refused.
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd, 1) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class TestCommandChannel : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs this before each test function and each table row, so no row sees the folder,
    // server or requests of another.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("channel"));
        // Created but not yet listening: tests call Listen() themselves, some after placing
        // something else at the path.
        m_server = std::make_unique<CCommandServer>();
        // Connected before the server listens, so that no request can slip past the count.
        m_spy = std::make_unique<QSignalSpy>(m_server.get(), &CCommandServer::RequestReceived);
    }
    void cleanup()
    {
        // Taken down against the order of creation: the spy watches the server, and the server's
        // socket lies in the folder.
        m_spy.reset();
        m_server.reset();
        m_dir.reset();
    }

    // ------------------------------------------------------------------------------------
    // The message format

    void completeFramesAndEveryPrefixOfThem_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<QByteArray>("payload");

        // Builds the frame and the expected values from the same kind and payload, so a row cannot
        // contradict itself.
        const auto row = [](const char* name, MessageKind kind, const QByteArray& payload,
                            qsizetype limit) {
            QTest::newRow(name) << Frame(kind, payload) << limit << kind << payload;
        };
        row("activate, no token", MessageKind::Activate, {}, kRequestLimit);
        row("activate, token", MessageKind::Activate, "quillion-1234_TIME5678", kRequestLimit);
        row("scan", MessageKind::Scan, QByteArray("\x02\x01", 2), kRequestLimit);
        // Exactly at the limit is still allowed; the table of refused frames has the case one byte
        // above.
        row("payload at the request limit", MessageKind::Activate, QByteArray(kRequestLimit, 'a'),
            kRequestLimit);
        row("accepted", MessageKind::Accepted, {}, kAnswerLimit);
        row("busy", MessageKind::Busy, {}, kAnswerLimit);
        // The size is spelled out because the text holds a zero byte, at which a plain C string
        // would end.
        row("text with zero bytes", MessageKind::Text, QByteArray("a\0b\xC3\xBC\n", 6),
            kAnswerLimit);
        // Lengths that need the second and third byte of the length field.
        row("text of 300 bytes", MessageKind::Text, Pattern(300), kAnswerLimit);
        row("text of 70000 bytes", MessageKind::Text, Pattern(70000), kAnswerLimit);
        row("no text", MessageKind::NoText, {}, kAnswerLimit);
    }
    void completeFramesAndEveryPrefixOfThem()
    {
        QFETCH(QByteArray, frame);
        QFETCH(qsizetype, limit);
        QFETCH(MessageKind, kind);
        QFETCH(QByteArray, payload);

        // As if the frame arrived one byte at a time.
        for (qsizetype size = 0; size < frame.size(); ++size) {
            // consumed must stay 0 for an unfinished frame, so that a reader can keep its buffer
            // and try again with more bytes. Size 0 is included: an empty buffer is incomplete,
            // not malformed. The 70000 byte text goes through 70010 prefixes here.
            const auto parsed = CCommandMessage::Parse(QByteArrayView(frame).first(size), limit);
            if (parsed.status != Status::Incomplete || parsed.consumed != 0)
                QFAIL(qPrintable(QStringLiteral("not incomplete with %1 of %2 bytes")
                                     .arg(size)
                                     .arg(frame.size())));
        }
        const auto parsed = CCommandMessage::Parse(frame, limit);
        QCOMPARE(parsed.status, Status::Complete);
        QCOMPARE(parsed.consumed, frame.size());
        QCOMPARE(parsed.message.kind, kind);
        QCOMPARE(parsed.message.payload, payload);
    }

    void refusedAsSoonAsTheOffendingByteArrives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<qsizetype>("offending");

        // A good frame of twelve bytes; the rows made with changed() spoil one byte of it, so that
        // byte alone can be the reason for the refusal.
        const QByteArray scan = Frame(MessageKind::Scan, QByteArray("\x01\x00", 2));
        const auto changed = [&](qsizetype index, char value) {
            QByteArray bytes = scan;
            bytes[index] = value;
            return bytes;
        };
        QTest::newRow("magic, first byte") << changed(0, 'X') << kRequestLimit << qsizetype(0);
        QTest::newRow("magic, lower case") << changed(0, 'q') << kRequestLimit << qsizetype(0);
        QTest::newRow("magic, last byte") << changed(3, 'X') << kRequestLimit << qsizetype(3);
        QTest::newRow("version 0") << changed(4, 0) << kRequestLimit << qsizetype(4);
        QTest::newRow("version 2") << changed(4, 2) << kRequestLimit << qsizetype(4);
        QTest::newRow("version 255") << changed(4, char(0xFF)) << kRequestLimit << qsizetype(4);
        // 15 lies just below Accepted, which is 16 on the wire, and 0x81 is Activate with the high
        // bit set, which a parser that ignores that bit would let through.
        for (int kind : {0, 3, 15, 20, 0x81, 0xFF})
            QTest::addRow("kind %d", kind)
                << changed(5, char(kind)) << kRequestLimit << qsizetype(5);

        // The length is judged from the header alone: no payload byte is waited for.
        QTest::newRow("request one above the limit")
            << Header(1, kRequestLimit + 1) + QByteArray(kRequestLimit + 1, 'a') << kRequestLimit
            << qsizetype(9);
        // The same length is fine for a text under the answer limit, as the 70000 byte row above
        // shows, but not for a request.
        QTest::newRow("scan with an answer's length")
            << Header(2, 70000) << kRequestLimit << qsizetype(9);
        QTest::newRow("answer one above the limit")
            << Header(18, kAnswerLimit + 1) << kAnswerLimit << qsizetype(9);
        // Read as a signed 32-bit number this length would be -1 and pass below the limit.
        QTest::newRow("largest length, request limit")
            << Header(1, 0xFFFFFFFFu) << kRequestLimit << qsizetype(9);
        QTest::newRow("largest length, answer limit")
            << Header(18, 0xFFFFFFFFu) << kAnswerLimit << qsizetype(9);
        // As a signed 32-bit number this would be the most negative one, again below the limit.
        QTest::newRow("high bit of the length")
            << Header(18, 0x80000000u) << kAnswerLimit << qsizetype(9);
    }
    void refusedAsSoonAsTheOffendingByteArrives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, limit);
        QFETCH(qsizetype, offending);

        for (qsizetype size = 0; size <= bytes.size(); ++size) {
            // offending is an index, so the byte has arrived once size is larger. With a wrong
            // version at index 4, prefixes of 0 to 4 bytes are incomplete and those from 5 bytes
            // on malformed. A wrong length counts from index 9, the last byte of the header, and
            // not earlier.
            const Status expected = size > offending ? Status::Malformed : Status::Incomplete;
            const auto parsed = CCommandMessage::Parse(QByteArrayView(bytes).first(size), limit);
            if (parsed.status != expected)
                QFAIL(qPrintable(QStringLiteral("wrong status with %1 bytes").arg(size)));
        }
    }

    void onlyTheFirstOfSeveralFramesIsTaken_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("rest");

        QTest::newRow("two scans") << Frame(MessageKind::Scan, QByteArray("\x01\x00", 2))
                                   << Frame(MessageKind::Scan, QByteArray("\x03\x01", 2));
        QTest::newRow("accepted, then text")
            << Frame(MessageKind::Accepted) << Frame(MessageKind::Text, "words");
        // Bytes behind a complete frame do not spoil it, even if they could not start a frame
        // themselves.
        QTest::newRow("text, then garbage") << Frame(MessageKind::Text, "abc") << QByteArray("xyz");
        QTest::newRow("no text, then the start of a frame")
            << Frame(MessageKind::NoText) << QByteArray("QLN");
    }
    void onlyTheFirstOfSeveralFramesIsTaken()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, rest);
        const QByteArray both = first + rest;
        const auto parsed = CCommandMessage::Parse(both, kAnswerLimit);
        const auto alone = CCommandMessage::Parse(first, kAnswerLimit);
        QCOMPARE(parsed.status, Status::Complete);
        // consumed is where the rest begins, so it must cover the first frame and nothing more.
        QCOMPARE(parsed.consumed, first.size());
        QCOMPARE(parsed.message.kind, alone.message.kind);
        QCOMPARE(parsed.message.payload, alone.message.payload);
    }

    void decodesRequests_data()
    {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<ScanSource>("source");
        QTest::addColumn<bool>("print");

        // The payload of a scan is two bytes, the source and then the flags.
        const auto scan = [](int source, int flags) -> QByteArray {
            return QByteArray(1, char(source)) + char(flags);
        };
        // The defaults are for the Activate rows, where source and print are not compared.
        const auto accepted = [](const char* name, MessageKind kind, const QByteArray& payload,
                                 ScanSource source = ScanSource::Region, bool print = false) {
            QTest::newRow(name) << kind << payload << true << source << print;
        };
        // The source and print given here only fill the columns; the test returns before it would
        // look at them.
        const auto refused = [](const char* name, MessageKind kind, const QByteArray& payload) {
            QTest::newRow(name) << kind << payload << false << ScanSource::Region << false;
        };

        accepted("activate, no token", MessageKind::Activate, {});
        // ! and ~ are the first and last printable ASCII characters after the space, which is
        // itself refused below.
        accepted("activate, printable edges", MessageKind::Activate, "!~09AZaz-_.:/");
        accepted("activate, 255 characters", MessageKind::Activate, QByteArray(255, 'x'));
        accepted("scan region", MessageKind::Scan, scan(1, 0), ScanSource::Region, false);
        accepted("scan window, print", MessageKind::Scan, scan(2, 1), ScanSource::Window, true);
        accepted("scan clipboard", MessageKind::Scan, scan(3, 0), ScanSource::Clipboard, false);
        // Bit 0 asks for printing, bit 1 for TSV and bit 2 for JSON, so 0x03 is print with TSV and
        // 0x05 print with JSON.
        accepted("scan, print as TSV", MessageKind::Scan, scan(1, 0x03), ScanSource::Region, true);
        accepted("scan, print as JSON", MessageKind::Scan, scan(2, 0x05), ScanSource::Window, true);

        refused("scan source 0", MessageKind::Scan, scan(0, 0));
        refused("scan source 4", MessageKind::Scan, scan(4, 1));
        refused("scan source 255", MessageKind::Scan, scan(0xFF, 0));
        refused("scan flag 0x02: a format without print", MessageKind::Scan, scan(1, 0x02));
        refused("scan flag 0x04: a format without print", MessageKind::Scan, scan(1, 0x04));
        refused("scan flags 0x07: two formats", MessageKind::Scan, scan(1, 0x07));
        // 0x09 is the print bit together with 0x08, so the unknown bit alone makes it wrong.
        refused("scan flag 0x08", MessageKind::Scan, scan(1, 0x09));
        refused("scan flag 0x80", MessageKind::Scan, scan(1, 0x80));
        refused("scan flags 0x81", MessageKind::Scan, scan(2, 0x81));
        refused("scan flags 0xFF", MessageKind::Scan, scan(3, 0xFF));
        refused("scan without payload", MessageKind::Scan, {});
        refused("scan, one byte", MessageKind::Scan, QByteArray(1, '\x01'));
        refused("scan, three bytes", MessageKind::Scan, scan(1, 0) + '\0');

        refused("activate, space", MessageKind::Activate, "two words");
        refused("activate, tab", MessageKind::Activate, "a\tb");
        refused("activate, newline", MessageKind::Activate, "token\n");
        // Size given again for the zero byte: cut off there, the token would be a good "ab".
        refused("activate, zero byte", MessageKind::Activate, QByteArray("ab\0c", 4));
        refused("activate, DEL", MessageKind::Activate, "ab\x7F");
        refused("activate, byte 0x80", MessageKind::Activate, "ab\x80");
        refused("activate, UTF-8", MessageKind::Activate, "gr\xC3\xBC\xC3\x9F");
        refused("activate, 256 characters", MessageKind::Activate, QByteArray(256, 'x'));

        // Answers, even with a payload that would make a good scan.
        for (MessageKind kind :
             {MessageKind::Accepted, MessageKind::Busy, MessageKind::Text, MessageKind::NoText}) {
            QTest::addRow("answer %d", int(kind))
                << kind << scan(1, 0) << false << ScanSource::Region << false;
            QTest::addRow("answer %d, empty", int(kind))
                << kind << QByteArray() << false << ScanSource::Region << false;
        }
        refused("unknown kind", MessageKind(3), scan(1, 0));
    }
    void decodesRequests()
    {
        QFETCH(MessageKind, kind);
        QFETCH(QByteArray, payload);
        QFETCH(bool, valid);
        QFETCH(ScanSource, source);
        QFETCH(bool, print);

        // The message is put together here without Parse(), so that DecodeRequest() also has to
        // refuse kinds and payloads on its own.
        const std::optional<SRequest> request = CCommandMessage::DecodeRequest({kind, payload});
        QCOMPARE(request.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(request->kind, kind);
        if (kind == MessageKind::Scan) {
            QCOMPARE(request->source, source);
            QCOMPARE(request->print, print);
        } else {
            // A token comes out byte for byte as it was in the payload.
            QCOMPARE(request->activationToken, payload);
        }
    }

    /// The format of a printed text travels with the request; without print there is none.
    void formatsTravelWithPrint()
    {
        for (const PrintFormat format : {PrintFormat::Text, PrintFormat::Tsv, PrintFormat::Json}) {
            for (const bool print : {true, false}) {
                // All six pairs of format and print are encoded, including a format without print,
                // which DecodeRequest() refuses if its bit is sent.
                const QByteArray frame =
                    CCommandMessage::EncodeScan(ScanSource::Window, print, format);
                const CCommandMessage::SParse parse =
                    CCommandMessage::Parse(frame, CCommandMessage::kMaxRequestPayload);
                QCOMPARE(parse.status, CCommandMessage::Status::Complete);
                const std::optional<SRequest> request =
                    CCommandMessage::DecodeRequest(parse.message);
                QVERIFY(request);
                QCOMPARE(request->print, print);
                // Without print the encoder has to leave the format out, and the decoder then
                // reports Text.
                QCOMPARE(request->format, print ? format : PrintFormat::Text);
            }
        }
    }

    void encodesTheWireFormat_data()
    {
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("activate") << MessageKind::Activate << QByteArray("token");
        QTest::newRow("scan") << MessageKind::Scan << QByteArray("\x03\x01", 2);
        QTest::newRow("accepted") << MessageKind::Accepted << QByteArray();
        QTest::newRow("busy") << MessageKind::Busy << QByteArray();
        QTest::newRow("text of 70000 bytes") << MessageKind::Text << Pattern(70000);
        QTest::newRow("no text") << MessageKind::NoText << QByteArray();
    }
    void encodesTheWireFormat()
    {
        QFETCH(MessageKind, kind);
        QFETCH(QByteArray, payload);
        const QByteArray frame = CCommandMessage::Encode(kind, payload);
        // Compared with the frame built by hand first. A round trip alone would also pass if
        // Encode() and Parse() shared the same mistake.
        QCOMPARE(frame, Frame(kind, payload));
        // The answer limit serves for all rows, requests included, because the 70000 byte text
        // needs it.
        const auto parsed = CCommandMessage::Parse(frame, kAnswerLimit);
        QCOMPARE(parsed.status, Status::Complete);
        QCOMPARE(parsed.consumed, frame.size());
        QCOMPARE(parsed.message.kind, kind);
        QCOMPARE(parsed.message.payload, payload);
    }

    void encodedRequestsComeBackAsSent_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<ScanSource>("source");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QByteArray>("token");

        for (ScanSource source : {ScanSource::Region, ScanSource::Window, ScanSource::Clipboard}) {
            for (bool print : {false, true}) {
                // EncodeScan() is called without a format here; formatsTravelWithPrint covers that
                // argument.
                QTest::addRow("scan %d%s", int(source), print ? ", print" : "")
                    << CCommandMessage::EncodeScan(source, print) << MessageKind::Scan << source
                    << print << QByteArray();
            }
        }
        // The expected token is separate from the one passed in, because a long one is cut to 255
        // characters, the most that DecodeRequest() takes.
        const auto activate = [](const char* name, const QByteArray& token,
                                 const QByteArray& expected) {
            QTest::newRow(name) << CCommandMessage::EncodeActivate(token) << MessageKind::Activate
                                << ScanSource::Region << false << expected;
        };
        activate("activate, no token", {}, {});
        activate("activate", "quillion-42_TIME99", "quillion-42_TIME99");
        // A later start with a monstrous token must still get through.
        activate("activate, token cut", QByteArray(300, 't'), QByteArray(255, 't'));
    }
    void encodedRequestsComeBackAsSent()
    {
        QFETCH(QByteArray, frame);
        QFETCH(MessageKind, kind);
        QFETCH(ScanSource, source);
        QFETCH(bool, print);
        QFETCH(QByteArray, token);

        const auto parsed = CCommandMessage::Parse(frame, kRequestLimit);
        QCOMPARE(parsed.status, Status::Complete);
        QCOMPARE(parsed.consumed, frame.size());
        const std::optional<SRequest> request = CCommandMessage::DecodeRequest(parsed.message);
        QVERIFY(request);
        QCOMPARE(request->kind, kind);
        if (kind == MessageKind::Scan) {
            QCOMPARE(request->source, source);
            QCOMPARE(request->print, print);
        }
        // Checked for scans too, where the token has to be empty.
        QCOMPARE(request->activationToken, token);
    }

    // ------------------------------------------------------------------------------------
    // The server

    void aRequestIsHandedOnOnceAndAnswered()
    {
        QVERIFY(m_server->Listen(m_path));
        CCommandClient client;
        QVERIFY(client.Connect(m_path));
        QVERIFY(client.Send(CCommandMessage::EncodeScan(ScanSource::Clipboard, true)));
        // Waiting here runs the event loop, in which the server accepts the connection and reads
        // the request.
        QTRY_COMPARE(m_spy->count(), 1);
        const auto request = m_spy->at(0).at(0).value<SRequest>();
        QCOMPARE(request.kind, MessageKind::Scan);
        QCOMPARE(request.source, ScanSource::Clipboard);
        QVERIFY(request.print);
        // The signal carries the request and then the connection. The connection stays open after
        // the signal, so an answer can be given later and more than once.
        auto* connection = m_spy->at(0).at(1).value<CCommandConnection*>();
        QVERIFY(connection);

        // A printing start gets Accepted first and the text when the scan is done.
        QVERIFY(connection->Answer(MessageKind::Accepted));
        auto answer = client.Receive(2000);
        QVERIFY(answer);
        QCOMPARE(answer->kind, MessageKind::Accepted);
        QVERIFY(answer->payload.isEmpty());
        // UTF-8 text followed by bytes of every value, zero included, so neither an encoding step
        // nor a string end may touch the payload on its way.
        const QByteArray text = QByteArray("zwei W\xC3\xB6rter\n") + Pattern(3000);
        QVERIFY(connection->Answer(MessageKind::Text, text));
        answer = client.Receive(2000);
        QVERIFY(answer);
        QCOMPARE(answer->kind, MessageKind::Text);
        QCOMPARE(answer->payload, text);

        connection->Close();
        QTRY_COMPARE(m_server->ConnectionCount(), 0);
        // Once the connection is closed, Receive() comes back without a message.
        QVERIFY(!client.Receive(2000));
        QCOMPARE(m_spy->count(), 1);
    }

    void aConnectionGoesWithItsPeer()
    {
        QVERIFY(m_server->Listen(m_path));
        // A QPointer becomes null when its object is deleted, which is how the test sees the
        // connection go without touching freed memory.
        QPointer<CCommandConnection> connection;
        {
            // The inner block ends the client's life, and with it the client's end of the
            // connection.
            CCommandClient client;
            QVERIFY(client.Connect(m_path));
            QVERIFY(client.Send(CCommandMessage::EncodeActivate("token")));
            QTRY_COMPARE(m_spy->count(), 1);
            connection = m_spy->at(0).at(1).value<CCommandConnection*>();
            QVERIFY(connection);
        }
        // The scan that was asked for may still be running; its answer must find no one
        // rather than a deleted object.
        QTRY_VERIFY(!connection);
        QCOMPARE(m_server->ConnectionCount(), 0);
    }

    void moreAfterTheRequestEndsTheConnection()
    {
        QVERIFY(m_server->Listen(m_path));
        // A plain socket, because the test needs to write more than a well-behaved client would.
        QLocalSocket peer;
        peer.connectToServer(m_path);
        QVERIFY(peer.waitForConnected(2000));
        peer.write(CCommandMessage::EncodeScan(ScanSource::Region, false));
        peer.flush();
        // The first request must have been taken before the second is written. Sent together they
        // would be dropped with none handed on, as the row "two requests" of the next table shows.
        QTRY_COMPARE(m_spy->count(), 1);
        QPointer<CCommandConnection> connection = m_spy->at(0).at(1).value<CCommandConnection*>();

        // Only answers travel after the request; a second request is not taken.
        peer.write(CCommandMessage::EncodeScan(ScanSource::Window, true));
        peer.flush();
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState,
                                  CCommandServer::kReadTimeoutMs / 2);
        QTRY_VERIFY(!connection);
        QCOMPARE(m_spy->count(), 1);
    }

    void badInputIsDroppedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        const QByteArray scan = Frame(MessageKind::Scan, QByteArray("\x01\x00", 2));
        QTest::newRow("one wrong byte") << QByteArray("X");
        QTest::newRow("text protocol") << QByteArray("GET / HTTP/1.0\r\n\r\n");
        // Kind 2, length 2 and version 2: only the version is wrong.
        QTest::newRow("wrong version") << Header(2, 2, 2) + QByteArray("\x01\x00", 2);
        QTest::newRow("unknown kind") << Frame(3, QByteArray("\x01\x00", 2));
        QTest::newRow("oversized")
            << Frame(MessageKind::Activate, QByteArray(kRequestLimit + 1, 'a'));
        // The largest length that is still positive as a signed 32-bit number, and no payload
        // follows it.
        QTest::newRow("oversized, header only") << Header(1, 0x7FFFFFFF);
        // This frame and the next are well formed, but their kinds belong to the way back from
        // server to client.
        QTest::newRow("answer instead of a request") << Frame(MessageKind::Accepted);
        QTest::newRow("text instead of a request") << Frame(MessageKind::Text, "hello");
        QTest::newRow("unknown scan source") << Frame(MessageKind::Scan, QByteArray("\x09\x00", 2));
        // 0x04 is the bit for JSON without the print bit it needs.
        QTest::newRow("unknown scan flag") << Frame(MessageKind::Scan, QByteArray("\x01\x04", 2));
        QTest::newRow("token with a space") << Frame(MessageKind::Activate, "a b");
        // The request in front is good, yet it must not be handed on when something follows it
        // straight away.
        QTest::newRow("trailing byte") << scan + '\n';
        QTest::newRow("two requests") << scan + Frame(MessageKind::Activate);
        QTest::newRow("request and a flood") << scan + QByteArray(64 * 1024, 'A');
        QTest::newRow("flood of zeros") << QByteArray(1024 * 1024, '\0');
    }
    void badInputIsDroppedAtOnce()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(m_server->Listen(m_path));

        QLocalSocket peer;
        peer.connectToServer(m_path);
        QVERIFY(peer.waitForConnected(2000));
        // Without this wait, a count of 0 further down could simply mean that the server had not
        // accepted the connection yet.
        QTRY_COMPARE(m_server->ConnectionCount(), 1);
        peer.write(bytes);
        peer.flush();
        // Well before the read timeout: nothing is waited for once the bytes are wrong.
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState,
                                  CCommandServer::kReadTimeoutMs / 2);
        QTRY_COMPARE(m_server->ConnectionCount(), 0);
        // Dropped means that the request signal was not sent either, not just that the connection
        // was closed.
        QCOMPARE(m_spy->count(), 0);
        VerifyServesAGoodRequest();
    }

    void silentPeersAreClosedAfterTheReadTimeout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("part of the magic") << QByteArray("QLN");
        // Announces two bytes of payload and sends none; the next row sends one of the two.
        QTest::newRow("header only") << Header(2, 2);
        QTest::newRow("half the payload") << Header(2, 2) + '\x01';
    }
    void silentPeersAreClosedAfterTheReadTimeout()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(m_server->Listen(m_path));

        // Started before connecting, so the time measured includes the server's whole wait and the
        // lower bound below holds.
        QElapsedTimer clock;
        clock.start();
        QLocalSocket peer;
        peer.connectToServer(m_path);
        QVERIFY(peer.waitForConnected(2000));
        peer.write(bytes);
        peer.flush();
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState,
                                  CCommandServer::kReadTimeoutMs + 3000);
        // The timer is a coarse one and may fire up to 5 % early.
        QCOMPARE_GE(clock.elapsed(), CCommandServer::kReadTimeoutMs * 9 / 10);
        QCOMPARE(m_spy->count(), 0);
        QTRY_COMPARE(m_server->ConnectionCount(), 0);
        VerifyServesAGoodRequest();
    }

    void aTricklingPeerGetsNoMoreTime()
    {
        QVERIFY(m_server->Listen(m_path));
        // At one byte every 250 ms this frame would take ten seconds.
        const QByteArray frame = Frame(MessageKind::Activate, QByteArray(30, 't'));
        QElapsedTimer clock;
        clock.start();
        QLocalSocket peer;
        peer.connectToServer(m_path);
        QVERIFY(peer.waitForConnected(2000));
        for (char byte : frame) {
            // The server is expected to close in the middle of the frame, and there is no point in
            // writing after that.
            if (peer.state() != QLocalSocket::ConnectedState)
                break;
            peer.write(&byte, 1);
            peer.flush();
            // Spreads the bytes out and runs the event loop, so the server reads them one at a
            // time.
            QTest::qWait(250);
        }
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 2000);
        // The time counts for the connection as a whole. If each byte started it afresh, the frame
        // would arrive complete and the count below would be 1.
        QCOMPARE_LT(clock.elapsed(), CCommandServer::kReadTimeoutMs + 1000);
        QCOMPARE(m_spy->count(), 0);
    }

    void connectionsAboveTheCap_data()
    {
        QTest::addColumn<bool>("withRequests");
        QTest::addColumn<int>("connections");
        // Idle ones make room, the oldest first: a new client is always served.
        QTest::newRow("idle, up to the cap") << false << CCommandServer::kMaxConnections;
        QTest::newRow("idle, beyond the cap") << false << CCommandServer::kMaxConnections + 8;
        // Those whose request was taken wait for their answers: the newcomer is closed unread.
        QTest::newRow("waiting for answers") << true << CCommandServer::kMaxConnections;
    }
    void connectionsAboveTheCap()
    {
        QFETCH(bool, withRequests);
        QFETCH(int, connections);
        QVERIFY(m_server->Listen(m_path));
        std::vector<std::unique_ptr<QLocalSocket>> others;
        for (int i = 0; i < connections; ++i) {
            others.push_back(std::make_unique<QLocalSocket>());
            others.back()->connectToServer(m_path);
            QVERIFY(others.back()->waitForConnected(2000));
            if (withRequests) {
                others.back()->write(CCommandMessage::EncodeScan(ScanSource::Region, true));
                others.back()->flush();
            }
            // Waiting for each connection in turn makes the server's order the same as that of the
            // vector, so front() is the oldest. Beyond the cap the count stands still, because
            // each newcomer replaces an idle one.
            QTRY_COMPARE(m_server->ConnectionCount(),
                         std::min(i + 1, int(CCommandServer::kMaxConnections)));
        }
        QTRY_COMPARE(m_spy->count(), withRequests ? connections : 0);

        QLocalSocket extra;
        extra.connectToServer(m_path);
        // Succeeds even when the server is about to turn the newcomer away: the system completes
        // the connection before the server accepts it.
        QVERIFY(extra.waitForConnected(2000));
        extra.write(CCommandMessage::EncodeScan(ScanSource::Window, false));
        extra.flush();
        if (withRequests) {
            QTRY_COMPARE_WITH_TIMEOUT(extra.state(), QLocalSocket::UnconnectedState,
                                      CCommandServer::kReadTimeoutMs / 2);
            // The newcomer's request was not handed on, and none of the waiting connections had to
            // give way.
            QCOMPARE(m_spy->count(), connections);
            QCOMPARE(m_server->ConnectionCount(), CCommandServer::kMaxConnections);
        } else {
            // Served well within the read timeout that would have freed a place.
            QTRY_COMPARE_WITH_TIMEOUT(m_spy->count(), 1, CCommandServer::kReadTimeoutMs / 2);
            QCOMPARE(m_spy->last().at(0).value<SRequest>().source, ScanSource::Window);
            QCOMPARE(m_server->ConnectionCount(), CCommandServer::kMaxConnections);
            // The oldest went: the first connection is closed, the last still open.
            QTRY_COMPARE(others.front()->state(), QLocalSocket::UnconnectedState);
            QCOMPARE(others.back()->state(), QLocalSocket::ConnectedState);
        }
        if (withRequests) {
            // These connections stay until they are closed from this side, here through the
            // pointers the spy has kept. as_const keeps the loop from detaching the list.
            for (const QList<QVariant>& request : std::as_const(*m_spy))
                request.at(1).value<CCommandConnection*>()->Close();
        }
        others.clear();
        // In the idle rows the one left is extra, whose request was taken and which is still open;
        // in the other row extra was turned away and the rest are closed.
        QTRY_COMPARE(m_server->ConnectionCount(), withRequests ? 0 : 1);
        VerifyServesAGoodRequest();
    }

    void listenReplacesAStaleSocket()
    {
        QVERIFY(MakeStaleSocket(m_path));
        const auto stale = LStat(m_path);
        QVERIFY(stale && S_ISSOCK(stale->st_mode));
        CCommandClient nobodyThere;
        // The refused connection proves that the socket is stale, so that the Listen() below has
        // something to replace.
        QVERIFY(!nobodyThere.Connect(m_path));

        QVERIFY2(m_server->Listen(m_path), qPrintable(m_server->ErrorString()));
        VerifyServesAGoodRequest();
    }

    void listenLeavesEverythingElseAlone_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("regular file") << QStringLiteral("file");
        QTest::newRow("symlink to a file") << QStringLiteral("link to file");
        QTest::newRow("dangling symlink") << QStringLiteral("dangling link");
        QTest::newRow("symlink to a stale socket") << QStringLiteral("link to socket");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void listenLeavesEverythingElseAlone()
    {
        QFETCH(QString, what);
        // Used by the rows with a link; for the file, the folder and the dangling link nothing
        // exists here.
        const QString target = m_dir->filePath(QStringLiteral("target"));
        const QByteArray content("not a socket\n");
        if (what == u"file" || what == u"link to file") {
            QFile file(what == u"file" ? m_path : target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        if (what == u"link to socket")
            QVERIFY(MakeStaleSocket(target));
        // The links to a file and to a socket have their target by now; the dangling one points at
        // nothing.
        if (what.startsWith(u"link") || what == u"dangling link")
            QVERIFY(QFile::link(target, m_path));
        if (what == u"folder")
            QVERIFY(QDir().mkdir(m_path));
        const auto before = LStat(m_path);
        const auto targetBefore = LStat(target);
        QVERIFY(before);

        QVERIFY(!m_server->Listen(m_path));
        // The terminal is told why, with the path.
        QVERIFY2(m_server->ErrorString().contains(m_path), qPrintable(m_server->ErrorString()));
        // Two characters more than the path is the least that leaves room for a reason beside it.
        QVERIFY2(m_server->ErrorString().size() > m_path.size() + 2,
                 qPrintable(m_server->ErrorString()));

        const auto after = LStat(m_path);
        QVERIFY(after);
        // The same inode and mode mean that the entry was neither replaced nor given other
        // permissions.
        QCOMPARE(after->st_ino, before->st_ino);
        QCOMPARE(after->st_mode, before->st_mode);
        const auto targetAfter = LStat(target);
        // For the dangling link this also checks that nothing was created where it points.
        QCOMPARE(targetAfter.has_value(), targetBefore.has_value());
        if (targetBefore)
            QCOMPARE(targetAfter->st_ino, targetBefore->st_ino);
        if (what == u"file") {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        }
        CCommandClient client;
        QVERIFY(!client.Connect(m_path));
    }

    void socketIsTheOwnersAlone()
    {
        // With no umask to help, only the server itself can make the socket private.
        const mode_t mask = ::umask(0);
        // The result is checked only after the umask is back: a QVERIFY that fails in between
        // would return and leave it at 0 for the tests that follow.
        const bool listening = m_server->Listen(m_path);
        ::umask(mask);
        QVERIFY(listening);
        const auto info = LStat(m_path);
        QVERIFY(info);
        QVERIFY(S_ISSOCK(info->st_mode));
        // The mask keeps the permission bits and the three special ones, and drops those for the
        // file type.
        QCOMPARE(info->st_mode & 07777, mode_t(0600));
        QCOMPARE(info->st_uid, ::geteuid());
    }

    void anotherUserIsRefused_data()
    {
        QTest::addColumn<bool>("acceptProbe");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");
        QTest::newRow("refused") << false << QStringLiteral("closed") << 0;
        // The same probe does get through when its user is the accepted one, so the refusal
        // above is the check's doing and not a probe that never reached the server.
        QTest::newRow("accepted when it is the user") << true << QStringLiteral("answer:16") << 1;
    }
    void anotherUserIsRefused()
    {
        QFETCH(bool, acceptProbe);
        QFETCH(QString, expected);
        QFETCH(int, requests);

        // Declared before the process so that it outlives it: the copy of the probe that runs lies
        // in here.
        QTemporaryDir probeDir;
        const SOtherUser other = OtherUser(probeDir);
        if (!other.skip.isEmpty())
            QSKIP(qPrintable(other.skip));
        // A missing probe fails the test instead of skipping it, since by now the machine is known
        // to be able to run one.
        QVERIFY2(!other.probe.isEmpty(), "QUILLION_CHANNEL_PROBE must name channel_probe");

        // Open the way to the socket, so that only the server's own check stands between it
        // and the probe.
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0711), 0);
        // The order matters: the server makes its socket private while it starts to listen, so the
        // mode can only be widened afterwards.
        QVERIFY(m_server->Listen(m_path));
        QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), 0666), 0);
        if (acceptProbe)
            m_server->SetAcceptedUser(kNobody);
        // The server hands requests on without answering them. The probe reads until it has ten
        // bytes, which is exactly one Accepted frame without payload.
        connect(m_server.get(), &CCommandServer::RequestReceived, this,
                [](const SRequest&, CCommandConnection* connection) {
                    connection->Answer(MessageKind::Accepted);
                    connection->Close();
                });

        QProcess process;
        other.StartAsNobody(
            process,
            {m_path, QString::fromLatin1(CCommandMessage::EncodeActivate("probe").toHex())});
        QVERIFY(process.waitForStarted(5000));
        // Waits by way of the event loop, because the server that has to serve the probe runs in
        // this thread. 20 s leaves room for the probe's own limit of 10 s without an answer.
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 20000);
        // The probe exits with 0 when it is refused as well; anything else means it was started
        // with wrong arguments or did not run properly.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
        QCOMPARE(QString::fromLatin1(process.readAllStandardOutput()).trimmed(), expected);
        QCOMPARE(m_spy->count(), requests);
        QTRY_COMPARE(m_server->ConnectionCount(), 0);
    }

    void aListenerOfAnotherUserIsNotTalkedTo_data()
    {
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<bool>("connects");
        QTest::newRow("another user") << true << false;
        // The same probe under our own user is talked to, so the refusal above is the
        // client's check and not a probe that was never reached.
        QTest::newRow("our own user") << false << true;
    }
    void aListenerOfAnotherUserIsNotTalkedTo()
    {
        QFETCH(bool, otherUser);
        QFETCH(bool, connects);

        QTemporaryDir probeDir;
        const SOtherUser other = OtherUser(probeDir);
        if (!other.skip.isEmpty())
            QSKIP(qPrintable(other.skip));
        QVERIFY2(!other.probe.isEmpty(), "QUILLION_CHANNEL_PROBE must name channel_probe");

        // A folder where anyone could have put a socket first: our text is not to go there.
        QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 01777), 0);
        const QStringList listen = {QStringLiteral("--listen"), m_path};
        QProcess process;
        if (otherUser)
            other.StartAsNobody(process, listen);
        else
            process.start(other.probe, listen);
        QVERIFY(process.waitForStarted(5000));
        // The probe prints this line after its socket is listening, so connecting earlier could
        // fail for the wrong reason.
        QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 10000);
        QCOMPARE(process.readLine().trimmed(), QByteArray("listening"));
        {
            // In a block of its own, so that an accepted client also leaves and the probe can
            // finish.
            CCommandClient client;
            QCOMPARE(client.Connect(m_path), connects);
        }
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 20000);
        // The probe was reached either way and saw its peer leave.
        QCOMPARE(process.readAllStandardOutput().trimmed(), QByteArray("left"));
    }

private:
    // Says how to run the probe under another user id, or why that cannot be done here. When skip
    // is set, the other two are not to be relied on.
    struct SOtherUser
    {
        QString setpriv; // runs the probe as another user
        QString probe;   // empty when it could not be put where that user can run it
        QString skip;    // why this machine cannot start a process of another user

        /// Starts the probe with these arguments as the other user (nobody).
        void StartAsNobody(QProcess& process, const QStringList& arguments) const
        {
            // The group id is changed and the extra groups are dropped as well, otherwise the
            // probe would keep the group rights of the user that started it.
            process.start(setpriv, QStringList{QStringLiteral("--reuid=%1").arg(kNobody),
                                               QStringLiteral("--regid=%1").arg(kNobody),
                                               QStringLiteral("--clear-groups"), probe} +
                                       arguments);
        }
    };
    /// What starting the probe as another user takes, the probe copied into dir.
    static SOtherUser OtherUser(const QTemporaryDir& dir)
    {
        SOtherUser other;
        // Only root may take on another user id, so this is tested before anything is looked up or
        // copied.
        if (::geteuid() != 0) {
            other.skip = QStringLiteral("starting a process of another user needs root");
            return other;
        }
        other.setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (other.setpriv.isEmpty()) {
            other.skip = QStringLiteral("setpriv is missing");
            return other;
        }
        // With the variable unset the path is empty, no file is found for it, and probe stays
        // empty.
        other.probe = ProbeForEveryone(qEnvironmentVariable("QUILLION_CHANNEL_PROBE"), dir);
        return other;
    }

    /// The build folder may lie where another user cannot go; a copy of the probe in a
    /// folder open to all can be run from anywhere. Empty when it cannot be made.
    static QString ProbeForEveryone(const QString& builtProbe, const QTemporaryDir& dir)
    {
        const QString probe = dir.filePath(QStringLiteral("channel_probe"));
        // The steps depend on each other and stop at the first failure: open the folder, copy,
        // then open the copy. Qt gives owner, user, group and others one hex digit each, so 0x7755
        // means full rights for the owner and read and execute for the rest. QTemporaryDir makes
        // its folder for the owner alone.
        if (!dir.isValid() || !QFile::exists(builtProbe) ||
            !QFile::setPermissions(dir.path(), QFile::Permissions(0x7755)) ||
            !QFile::copy(builtProbe, probe) ||
            !QFile::setPermissions(probe, QFile::Permissions(0x7755)))
            return {};
        return probe;
    }

    /// Whatever happened before, a well-formed request on a new connection is still served.
    void VerifyServesAGoodRequest()
    {
        // Earlier requests may already be in the spy, so one more than before is expected. A check
        // that fails in here returns from this helper only, which is why the tests call it last.
        const qsizetype before = m_spy->count();
        CCommandClient client;
        QVERIFY(client.Connect(m_path));
        QVERIFY(client.Send(CCommandMessage::EncodeScan(ScanSource::Window, false)));
        QTRY_COMPARE(m_spy->count(), before + 1);
        const auto request = m_spy->last().at(0).value<SRequest>();
        QCOMPARE(request.kind, MessageKind::Scan);
        QCOMPARE(request.source, ScanSource::Window);
        QVERIFY(!request.print);
        auto* connection = m_spy->last().at(1).value<CCommandConnection*>();
        QVERIFY(connection);
        // Answering proves that the new connection works in both directions, not only that the
        // request arrived.
        QVERIFY(connection->Answer(MessageKind::Busy));
        const auto answer = client.Receive(2000);
        QVERIFY(answer);
        QCOMPARE(answer->kind, MessageKind::Busy);
    }

    // Folder, server and spy are declared in the order they depend on each other, so members still
    // set at the end are destroyed spy first and folder last.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<CCommandServer> m_server;
    std::unique_ptr<QSignalSpy> m_spy;
};

// Sockets, timers and processes need an event loop but no display, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestCommandChannel)
#include "tst_commandchannel.moc"
