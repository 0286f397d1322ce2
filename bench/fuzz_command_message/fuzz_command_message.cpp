// libFuzzer entry: every input is taken as what a peer of the command channel sends, read
// both as a running instance reads requests and as a later start reads answers.
#include "vob/CommandMessage.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using Vob::CCommandMessage;
using Vob::MessageKind;
using Vob::SMessage;
using Status = Vob::CCommandMessage::Status;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool Same(const SMessage& a, const SMessage& b)
{
    return a.kind == b.kind && a.payload == b.payload;
}

bool Same(const CCommandMessage::SParse& a, const CCommandMessage::SParse& b)
{
    return a.status == b.status && a.consumed == b.consumed &&
           (a.status != Status::Complete || Same(a.message, b.message));
}

/// What one reading of data must satisfy, whatever the bytes.
void CheckParse(QByteArrayView data, qsizetype limit, const CCommandMessage::SParse& parsed)
{
    switch (parsed.status) {
    case Status::Incomplete:
        Check(parsed.consumed == 0);
        break;
    case Status::Malformed: {
        // Everything that makes a frame malformed is in its header, so no peer can make a
        // reader wait for a payload it is going to refuse anyway.
        const qsizetype header = std::min(data.size(), CCommandMessage::kHeaderSize);
        Check(CCommandMessage::Parse(data.first(header), limit).status == Status::Malformed);
        break;
    }
    case Status::Complete: {
        const SMessage& message = parsed.message;
        Check(parsed.consumed >= CCommandMessage::kHeaderSize && parsed.consumed <= data.size());
        Check(message.payload.size() == parsed.consumed - CCommandMessage::kHeaderSize);
        Check(message.payload.size() <= limit);
        // A frame has one spelling only: writing the message again gives the bytes read.
        const QByteArrayView frame = data.first(parsed.consumed);
        Check(CCommandMessage::Encode(message.kind, message.payload) == frame);

        const auto request = CCommandMessage::DecodeRequest(message);
        Check(!request || request->kind == message.kind);
        if (request && request->kind == MessageKind::Scan)
            Check(CCommandMessage::EncodeScan(request->source, request->print, request->format) ==
                  frame);
        if (request && request->kind == MessageKind::Activate) {
            Check(request->activationToken == message.payload);
            Check(CCommandMessage::EncodeActivate(request->activationToken) == frame);
        }
        // Whatever decodes as a request fits a running instance's own limit.
        if (request) {
            const auto asRequest =
                CCommandMessage::Parse(data, CCommandMessage::kMaxRequestPayload);
            Check(Same(asRequest, parsed));
        }
        break;
    }
    }
}

/// The frames a reader takes from a stream, and how the stream ended for it.
struct SReading
{
    std::vector<SMessage> frames;
    Status end = Status::Incomplete;
};

bool Same(const SReading& a, const SReading& b)
{
    return a.end == b.end && a.frames.size() == b.frames.size() &&
           std::equal(a.frames.begin(), a.frames.end(), b.frames.begin(),
                      [](const SMessage& x, const SMessage& y) { return Same(x, y); });
}

SReading ReadAtOnce(QByteArrayView data, qsizetype limit)
{
    SReading reading;
    for (;;) {
        const auto parsed = CCommandMessage::Parse(data, limit);
        CheckParse(data, limit, parsed);
        if (parsed.status != Status::Complete) {
            reading.end = parsed.status;
            return reading;
        }
        reading.frames.push_back(parsed.message);
        data = data.sliced(parsed.consumed);
    }
}

/// Small generator for chunk sizes; seeded from the input, so that a crash replays.
class CChunks
{
public:
    explicit CChunks(QByteArrayView data)
    {
        for (char c : data)
            m_state = (m_state ^ static_cast<std::uint8_t>(c)) * 0x100000001B3ull;
    }
    qsizetype Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        // Mostly a few bytes, as a socket under load delivers them, now and then a lot.
        const std::uint64_t span = (m_state >> 32) % 4 == 0 ? 512 : 8;
        return static_cast<qsizetype>(1 + m_state % span);
    }

private:
    std::uint64_t m_state = 0xCBF29CE484222325ull;
};

/// As a reader on a socket does: whatever has arrived is parsed again after each chunk,
/// and a complete frame is taken off the front.
SReading ReadInChunks(QByteArrayView data, qsizetype limit)
{
    SReading reading;
    CChunks chunks(data);
    QByteArray buffer;
    qsizetype offset = 0;
    while (offset < data.size()) {
        const qsizetype size = std::min(chunks.Next(), data.size() - offset);
        buffer.append(data.sliced(offset, size));
        offset += size;
        for (;;) {
            const auto parsed = CCommandMessage::Parse(buffer, limit);
            if (parsed.status == Status::Malformed) {
                reading.end = Status::Malformed;
                return reading;
            }
            if (parsed.status == Status::Incomplete)
                break;
            reading.frames.push_back(parsed.message);
            buffer.remove(0, parsed.consumed);
        }
    }
    reading.end = CCommandMessage::Parse(buffer, limit).status;
    Check(reading.end != Status::Complete);
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const auto asRequest = CCommandMessage::Parse(bytes, CCommandMessage::kMaxRequestPayload);
    const auto asAnswer = CCommandMessage::Parse(bytes, CCommandMessage::kMaxAnswerPayload);
    CheckParse(bytes, CCommandMessage::kMaxRequestPayload, asRequest);
    CheckParse(bytes, CCommandMessage::kMaxAnswerPayload, asAnswer);
    // The smaller limit only ever refuses more.
    if (asRequest.status != Status::Malformed)
        Check(Same(asRequest, asAnswer));

    for (qsizetype limit :
         {CCommandMessage::kMaxRequestPayload, CCommandMessage::kMaxAnswerPayload})
        Check(Same(ReadAtOnce(bytes, limit), ReadInChunks(bytes, limit)));
    return 0;
}
