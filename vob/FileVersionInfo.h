#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

class QIODevice;

namespace Vob {

/// The fixed part of a version block: thirteen little-endian 32-bit fields, 52 bytes.
struct VS_FIXEDFILEINFO
{
    std::uint32_t dwSignature = 0;
    std::uint32_t dwStrucVersion = 0;
    std::uint32_t dwFileVersionMS = 0;
    std::uint32_t dwFileVersionLS = 0;
    std::uint32_t dwProductVersionMS = 0;
    std::uint32_t dwProductVersionLS = 0;
    std::uint32_t dwFileFlagsMask = 0;
    std::uint32_t dwFileFlags = 0;
    std::uint32_t dwFileOS = 0;
    std::uint32_t dwFileType = 0;
    std::uint32_t dwFileSubtype = 0;
    std::uint32_t dwFileDateMS = 0;
    std::uint32_t dwFileDateLS = 0;
};

/// Reads the version block that a program file carries in an ELF section of its own
/// (kSectionName): the 52-byte fixed part, optionally followed by one 32-bit translation
/// entry. Files that are not little-endian ELF, truncated or damaged simply give false.
class CFileVersionInfo : public VS_FIXEDFILEINFO
{
public:
    static constexpr std::uint32_t kSignature = 0xFEEF04BD;
    static constexpr std::uint32_t kDefaultTranslation = 0x04E40000;
    static constexpr std::size_t kFixedSize = 52;
    static constexpr const char* kSectionName = ".quillion.version";

    CFileVersionInfo();
    virtual ~CFileVersionInfo();
    CFileVersionInfo(const CFileVersionInfo&) = delete;
    CFileVersionInfo& operator=(const CFileVersionInfo&) = delete;

    /// True when the file holds the version block and its signature is right. A wrong
    /// signature still leaves the fields that were read.
    bool Read(const QString& path);
    /// The same on an open, seekable device (the whole device is taken as the file).
    bool Read(QIODevice& device);

    /// The whole block of the file last read (null when nothing is held).
    std::unique_ptr<std::uint8_t[]> m_pVersionData;
    std::size_t m_nVersionDataSize = 0;
    /// Language id in the low word, code page in the high word.
    std::uint32_t m_dwTranslation = kDefaultTranslation;

private:
    void Reset();
};

/// The file version as the program shows it: "%d.%02d.%03d.%d" of its four 16-bit parts
/// (2.0.1.101 reads 2.00.001.101).
QString FormatFileVersion(std::uint32_t dwFileVersionMS, std::uint32_t dwFileVersionLS);
/// The template with each "%1" replaced by the version; a template without one stays as it is.
QString InsertVersion(const QString& text, const QString& version);

} // namespace Vob
