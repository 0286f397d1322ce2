#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

/// The messages that travel over the command channel between a later start and the
/// running instance. Each message is one frame:
///
///   "QLNC" | version (1 byte) | kind (1 byte) | payload length (4 bytes, little endian) | payload
///
/// Frames are small and length-limited; a reader never trusts a length before checking it
/// against its own limit, so a peer cannot make it allocate or wait for more.
namespace Vob {

enum class MessageKind : std::uint8_t
{
    // Requests, later start -> running instance
    Activate = 1,  ///< bring the main window to the front; payload: the activation token
    Scan = 2,      ///< run a source; payload: source byte, flags byte
                   // Answers, running instance -> later start
    Accepted = 16, ///< the request was taken
    Busy = 17,     ///< a scan or a modal window is running; nothing was done
    Text = 18,     ///< the scan's text (UTF-8), for a request with kPrint
    NoText = 19,   ///< the scan ended without text (cancelled, nothing found, failed)
};

enum class ScanSource : std::uint8_t
{
    Region = 1,
    Window = 2,
    Clipboard = 3,
};

struct SMessage
{
    MessageKind kind = MessageKind::Activate;
    QByteArray payload;
};

/// What a printed scan's text comes as.
enum class PrintFormat : std::uint8_t
{
    Text,
    Tsv,  ///< one row per word with its box
    Json, ///< the lines and words with their boxes
};

/// A decoded request, checked field by field.
struct SRequest
{
    MessageKind kind = MessageKind::Activate;
    ScanSource source = ScanSource::Region;
    bool print = false;
    PrintFormat format = PrintFormat::Text;
    QByteArray activationToken; ///< printable ASCII only, may be empty
};

class CCommandMessage
{
public:
    static constexpr std::uint8_t kVersion = 1;
    static constexpr qsizetype kHeaderSize = 10;
    /// Largest request payload a running instance reads.
    static constexpr qsizetype kMaxRequestPayload = 256;
    /// Largest answer payload a later start reads (the text of a scan).
    static constexpr qsizetype kMaxAnswerPayload = 64 * 1024 * 1024;
    /// Scan flag: the later start waits for the text and prints it.
    static constexpr std::uint8_t kPrint = 0x01;
    /// Scan flags with kPrint: the text comes as TSV or as JSON (never both).
    static constexpr std::uint8_t kTsv = 0x02;
    static constexpr std::uint8_t kJson = 0x04;

    enum class Status
    {
        Incomplete, ///< a valid start; more bytes are needed
        Complete,   ///< one whole frame; message and consumed are set
        Malformed,  ///< wrong magic or version, unknown kind, or a length above the limit
    };
    struct SParse
    {
        Status status = Status::Incomplete;
        qsizetype consumed = 0;
        SMessage message;
    };

    /// Reads the first frame of data. maxPayload is the reader's own limit.
    static SParse Parse(QByteArrayView data, qsizetype maxPayload);
    /// One frame; the payload must be within kMaxAnswerPayload.
    static QByteArray Encode(MessageKind kind, QByteArrayView payload = {});

    /// The request a message stands for; nothing for answers and for payloads that do
    /// not have exactly the form of their kind.
    static std::optional<SRequest> DecodeRequest(const SMessage& message);
    static QByteArray EncodeScan(ScanSource source, bool print,
                                 PrintFormat format = PrintFormat::Text);
    static QByteArray EncodeActivate(QByteArrayView activationToken);
};

} // namespace Vob
