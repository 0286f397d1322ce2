// libFuzzer entry: every input is taken as a whole program file.
#include "vob/FileVersionInfo.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // fromRawData makes no copy, so the buffer reads the fuzzer's own memory, which has to outlive
    // this call's use of it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    Vob::CFileVersionInfo info;
    // The trap turns an accepted file with another signature into a crash.
    if (info.Read(buffer) && info.dwSignature != Vob::CFileVersionInfo::kSignature)
        __builtin_trap();
    return 0;
}
