/*
 * Turns requests and answers into byte frames and back, without keeping any state between calls. A
 * receiver hands its buffered bytes to Parse, which reports incomplete, malformed or one complete
 * frame with the number of bytes it took. A request then goes through DecodeRequest, which checks
 * the payload against the rules of its kind. EncodeScan and EncodeActivate build those payloads
 * and pass them to Encode, which writes the header that Parse reads.
 */
#include "vob/CommandMessage.h"

namespace Vob {

namespace {

// Four separate characters without a closing zero, so sizeof gives the 4 bytes that belong in the
// header.
constexpr char kMagic[4] = {'Q', 'L', 'N', 'C'};
constexpr qsizetype kMaxTokenLength = 255;

// A kind missing from this list makes Parse refuse the frame, so a new enumerator has to be added
// here too.
bool IsKnownKind(std::uint8_t kind)
{
    switch (static_cast<MessageKind>(kind)) {
    case MessageKind::Activate:
    case MessageKind::Scan:
    case MessageKind::Accepted:
    case MessageKind::Busy:
    case MessageKind::Text:
    case MessageKind::NoText:
        return true;
    }
    return false;
}

// Needs the full 10-byte header. Bytes 0, 1, 0, 0 at offsets 6 to 9 give 256; the unsigned cast
// keeps bytes from 0x80 up from being sign-extended.
std::uint32_t ReadLength(QByteArrayView data)
{
    const auto byte = [&](qsizetype i) {
        return std::uint32_t(static_cast<std::uint8_t>(data[i]));
    };
    return byte(6) | byte(7) << 8 | byte(8) << 16 | byte(9) << 24;
}

} // namespace

CCommandMessage::SParse CCommandMessage::Parse(QByteArrayView data, qsizetype maxPayload)
{
    SParse result;
    // Every byte that has arrived is checked at once, so that garbage is refused as soon
    // as it is seen, not after waiting for a header's worth of it.
    const qsizetype magicBytes = std::min<qsizetype>(data.size(), sizeof kMagic);
    if (QByteArrayView(kMagic, magicBytes) != data.first(magicBytes)) {
        result.status = Status::Malformed;
        return result;
    }
    if (data.size() > 4 && static_cast<std::uint8_t>(data[4]) != kVersion) {
        result.status = Status::Malformed;
        return result;
    }
    if (data.size() > 5 && !IsKnownKind(static_cast<std::uint8_t>(data[5]))) {
        result.status = Status::Malformed;
        return result;
    }
    if (data.size() < kHeaderSize)
        return result;

    const std::uint32_t length = ReadLength(data);
    // The sign is tested first, because a negative limit would turn into a huge one in the
    // unsigned comparison.
    if (maxPayload < 0 || length > static_cast<std::uint64_t>(maxPayload)) {
        result.status = Status::Malformed;
        return result;
    }
    const qsizetype total = kHeaderSize + static_cast<qsizetype>(length);
    if (data.size() < total)
        return result;

    result.status = Status::Complete;
    // Bytes after this frame are not looked at; consumed tells the caller where the next one
    // starts. A scan request takes 10 + 2 = 12.
    result.consumed = total;
    result.message.kind = static_cast<MessageKind>(static_cast<std::uint8_t>(data[5]));
    result.message.payload = data.sliced(kHeaderSize, length).toByteArray();
    return result;
}

QByteArray CCommandMessage::Encode(MessageKind kind, QByteArrayView payload)
{
    Q_ASSERT(payload.size() <= kMaxAnswerPayload);
    const auto length = static_cast<std::uint32_t>(payload.size());
    QByteArray frame;
    frame.reserve(kHeaderSize + payload.size());
    frame.append(kMagic, sizeof kMagic);
    frame.append(static_cast<char>(kVersion));
    frame.append(static_cast<char>(kind));
    // Lowest byte first, matching ReadLength.
    for (int shift = 0; shift < 32; shift += 8)
        frame.append(static_cast<char>((length >> shift) & 0xFF));
    frame.append(payload);
    return frame;
}

std::optional<SRequest> CCommandMessage::DecodeRequest(const SMessage& message)
{
    SRequest request;
    request.kind = message.kind;
    const QByteArray& payload = message.payload;
    switch (message.kind) {
    case MessageKind::Activate:
        if (payload.size() > kMaxTokenLength)
            return std::nullopt;
        // Where char is signed, bytes from 0x80 up are negative and fail the lower bound;
        // otherwise they fail the upper one. An empty token passes.
        for (char c : payload) {
            // Tokens are opaque but printable; anything else is not a token of a desktop.
            if (c < 0x21 || c > 0x7E)
                return std::nullopt;
        }
        request.activationToken = payload;
        return request;
    case MessageKind::Scan: {
        if (payload.size() != 2)
            return std::nullopt;
        const auto source = static_cast<std::uint8_t>(payload[0]);
        const auto flags = static_cast<std::uint8_t>(payload[1]);
        // The range check makes the later cast to ScanSource valid; it relies on the enumerators
        // being contiguous.
        if (source < std::uint8_t(ScanSource::Region) ||
            source > std::uint8_t(ScanSource::Clipboard))
            return std::nullopt;
        if ((flags & ~(kPrint | kTsv | kJson)) != 0)
            return std::nullopt;
        // A format is only for a printed text, and there is one.
        const int formats = ((flags & kTsv) != 0) + ((flags & kJson) != 0);
        // So 0x03 is a printed TSV, while 0x02 (no print) and 0x07 (two formats) are refused.
        if (formats > 1 || (formats == 1 && (flags & kPrint) == 0))
            return std::nullopt;
        request.source = static_cast<ScanSource>(source);
        request.print = (flags & kPrint) != 0;
        request.format = (flags & kTsv)    ? PrintFormat::Tsv
                         : (flags & kJson) ? PrintFormat::Json
                                           : PrintFormat::Text;
        return request;
    }
    // Answer kinds pass Parse but are not requests.
    default:
        return std::nullopt;
    }
}

QByteArray CCommandMessage::EncodeScan(ScanSource source, bool print, PrintFormat format)
{
    // A format without print is dropped, since DecodeRequest would refuse that combination.
    std::uint8_t flags = print ? kPrint : 0;
    if (print && format == PrintFormat::Tsv)
        flags |= kTsv;
    else if (print && format == PrintFormat::Json)
        flags |= kJson;
    const char payload[2] = {static_cast<char>(source), static_cast<char>(flags)};
    return Encode(MessageKind::Scan, QByteArrayView(payload, 2));
}

QByteArray CCommandMessage::EncodeActivate(QByteArrayView activationToken)
{
    // Cut to the longest token that DecodeRequest accepts.
    return Encode(MessageKind::Activate, activationToken.first(std::min<qsizetype>(
                                             activationToken.size(), kMaxTokenLength)));
}

} // namespace Vob
