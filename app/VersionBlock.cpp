// The program's version block, kept in an ELF section of its own so that the About box
// (and anyone with the file) can read it from the program file without running it. The
// numbers come from the project version, the one place where the version is written.
// It lives in the executable, not in quillion_core: the linker drops unreferenced
// objects of a static library.
#include <array>
#include <cstdint>
#include <string_view>

namespace {

struct Version
{
    std::array<std::uint32_t, 4> parts{};
};

constexpr Version ParseVersion(std::string_view text)
{
    Version version;
    std::size_t part = 0;
    for (char c : text) {
        if (c == '.') {
            ++part;
        } else if (c >= '0' && c <= '9' && part < version.parts.size()) {
            version.parts[part] = version.parts[part] * 10 + std::uint32_t(c - '0');
        }
    }
    return version;
}

constexpr Version kFile = ParseVersion(QUILLION_VERSION_STRING);
static_assert(kFile.parts[0] <= 0xFFFF && kFile.parts[1] <= 0xFFFF && kFile.parts[2] <= 0xFFFF &&
                  kFile.parts[3] <= 0xFFFF,
              "each part of the version must fit 16 bits");

constexpr std::uint32_t HighLow(std::uint32_t high, std::uint32_t low)
{
    return high << 16 | low;
}

constexpr std::array<std::uint32_t, 14> kFields = {
    0xFEEF04BD,                              // signature
    0x00010000,                              // structure version 1.0
    HighLow(kFile.parts[0], kFile.parts[1]), // file version
    HighLow(kFile.parts[2], kFile.parts[3]), //
    HighLow(kFile.parts[0], kFile.parts[1]), // product version: the build number is 0
    HighLow(kFile.parts[2], 0),              //
    0x3F,                                    // flags mask
    0,                                       // flags
    0x40004,                                 // operating system
    1,                                       // type: application
    0,                                       // subtype
    0,                                       // date
    0,                                       //
    0x04B00409,                              // translation: English (US), code page 1200
};

// The reader takes the fields as little-endian bytes whatever machine built the program.
constexpr std::array<unsigned char, kFields.size() * 4> LittleEndianBytes()
{
    std::array<unsigned char, kFields.size() * 4> bytes{};
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        for (std::size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>(kFields[i] >> (8 * b));
    }
    return bytes;
}

// "used" keeps the block although nothing in the program refers to it.
[[gnu::used, gnu::section(".quillion.version"),
  gnu::aligned(4)]] const std::array<unsigned char, kFields.size()* 4>
    kVersionBlock = LittleEndianBytes();

} // namespace
