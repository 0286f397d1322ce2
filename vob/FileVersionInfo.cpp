/*
 * Extracts a version block from a named section of an ELF file and formats version numbers for
 * display. Read resets the object, lets CElfReader find the section by name, keeps a copy of the
 * whole block and decodes its fixed fields. CElfReader goes from the file header to the section
 * name table and then through the section headers, and each access to the device passes through
 * ReadAt, which checks bounds. FormatFileVersion and InsertVersion are independent helpers that
 * work on plain values.
 */
#include "vob/FileVersionInfo.h"

#include <QFile>
#include <QIODevice>

#include <cstring>
#include <optional>

namespace Vob {

namespace {

// Limits against hostile files: a real version block is 56 bytes and the section names
// of a program a few hundred.
constexpr std::uint64_t kMaxBlockSize = 64 * 1024;
// Checked before the table is read, as its size comes from the file and decides how much is
// allocated.
constexpr std::uint64_t kMaxNameTableSize = 16 * 1024 * 1024;
constexpr std::uint32_t kSectionNoBits = 8; // SHT_NOBITS: the section has no bytes in the file

// Starts at the highest byte and shifts down to the lowest: BD 04 EF FE gives 0xFEEF04BD. The
// caller makes sure that offset + width lies inside bytes and that width is at most 8.
std::uint64_t LittleEndian(const QByteArray& bytes, qsizetype offset, int width)
{
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

/// Reads exactly size bytes at offset, or nothing; offset and size are checked against
/// the device's size first, so a damaged header never makes us allocate or seek wildly.
std::optional<QByteArray> ReadAt(QIODevice& device, std::uint64_t offset, std::uint64_t size)
{
    const auto deviceSize = static_cast<std::uint64_t>(device.size());
    // Comparing size with what is left after offset avoids a sum that could wrap. In a device of
    // 100 bytes, offset 90 with size 20 fails because only 10 remain.
    if (offset > deviceSize || size > deviceSize - offset)
        return std::nullopt;
    if (!device.seek(static_cast<qint64>(offset)))
        return std::nullopt;
    QByteArray bytes = device.read(static_cast<qint64>(size));
    // A short read counts as failure, so callers may index up to the size they asked for.
    if (static_cast<std::uint64_t>(bytes.size()) != size)
        return std::nullopt;
    return bytes;
}

// The few section header fields needed here, widened so that 32-bit and 64-bit files share the
// same code.
struct SectionHeader
{
    std::uint32_t nName = 0;
    std::uint32_t nType = 0;
    std::uint64_t nOffset = 0;
    std::uint64_t nSize = 0;
};

// Holds the device by reference, so the device must outlive the reader. ReadHeader has to succeed
// before ReadSectionHeader is used, because it sets the layout and table position that the latter
// relies on.
class CElfReader
{
public:
    explicit CElfReader(QIODevice& device) : m_device(device) {}

    std::optional<QByteArray> FindSection(const QByteArray& name)
    {
        if (!ReadHeader())
            return std::nullopt;
        // Sections store their names as offsets into this table, so it is loaded before the
        // search.
        const auto names = ReadSectionHeader(m_nNameTableIndex);
        if (!names || names->nType == kSectionNoBits || names->nSize > kMaxNameTableSize)
            return std::nullopt;
        const auto nameTable = ReadAt(m_device, names->nOffset, names->nSize);
        if (!nameTable)
            return std::nullopt;

        for (std::uint32_t index = 0; index < m_nSectionCount; ++index) {
            const auto section = ReadSectionHeader(index);
            if (!section)
                return std::nullopt;
            if (!NameMatches(*nameTable, section->nName, name))
                continue;
            // The first section with the right name decides; if it has no bytes or is too large,
            // the search does not go on to another.
            if (section->nType == kSectionNoBits || section->nSize > kMaxBlockSize)
                return std::nullopt;
            return ReadAt(m_device, section->nOffset, section->nSize);
        }
        return std::nullopt;
    }

private:
    bool ReadHeader()
    {
        const auto ident = ReadAt(m_device, 0, 16);
        // The literal is split because the E would otherwise be read as another hex digit of the
        // escape.
        if (!ident || !ident->startsWith("\x7f"
                                         "ELF"))
            return false;
        const char elfClass = ident->at(4);
        if (ident->at(5) != 1) // little-endian only
            return false;
        if (elfClass == 2) {
            m_b64 = true;
        } else if (elfClass == 1) {
            m_b64 = false;
        } else {
            return false;
        }

        const auto header = ReadAt(m_device, 0, m_b64 ? 64 : 52);
        if (!header)
            return false;
        const qsizetype at = m_b64 ? 0x28 : 0x20; // e_shoff; the counts follow e_flags
        m_nTableOffset = LittleEndian(*header, at, m_b64 ? 8 : 4);
        // Three 16-bit values in a row: entry size, entry count and index of the name table. In a
        // 64-bit file they sit at 0x3A, 0x3C and 0x3E, ending exactly with the 64-byte header.
        const qsizetype counts = m_b64 ? 0x3A : 0x2E;
        m_nEntrySize = static_cast<std::uint32_t>(LittleEndian(*header, counts, 2));
        m_nSectionCount = static_cast<std::uint32_t>(LittleEndian(*header, counts + 2, 2));
        m_nNameTableIndex = static_cast<std::uint32_t>(LittleEndian(*header, counts + 4, 2));
        // A zero offset means there is no section table. Entries may be larger than the known
        // layout, as the stride is m_nEntrySize, but not smaller, or a read would run into the
        // next entry. The index check also rules out an empty table.
        return m_nTableOffset != 0 && m_nEntrySize >= (m_b64 ? 64u : 40u) &&
               m_nNameTableIndex < m_nSectionCount;
    }

    std::optional<SectionHeader> ReadSectionHeader(std::uint32_t index)
    {
        // 65535 entries of at most 65535 bytes cannot overflow 64 bits.
        const std::uint64_t entry = std::uint64_t(index) * m_nEntrySize;
        // The table offset of a 64-bit file can be any 64-bit value, so the sum is checked before
        // it is formed.
        if (entry > ~std::uint64_t(0) - m_nTableOffset)
            return std::nullopt;
        const auto bytes = ReadAt(m_device, m_nTableOffset + entry, m_b64 ? 64 : 40);
        if (!bytes)
            return std::nullopt;
        SectionHeader header;
        header.nName = static_cast<std::uint32_t>(LittleEndian(*bytes, 0, 4));
        header.nType = static_cast<std::uint32_t>(LittleEndian(*bytes, 4, 4));
        // Name and type sit at the same place in both classes; the wider flags and address fields
        // of the 64-bit form push offset and size further back.
        if (m_b64) {
            header.nOffset = LittleEndian(*bytes, 24, 8);
            header.nSize = LittleEndian(*bytes, 32, 8);
        } else {
            header.nOffset = LittleEndian(*bytes, 16, 4);
            header.nSize = LittleEndian(*bytes, 20, 4);
        }
        return header;
    }

    static bool NameMatches(const QByteArray& table, std::uint32_t offset, const QByteArray& name)
    {
        // The name must end with its zero inside the table.
        const auto size = static_cast<std::uint64_t>(table.size());
        // The 17 characters of the version section's name need 18 bytes with the zero, so in a
        // table of 20 bytes the largest offset accepted is 2.
        if (offset >= size || size - offset < static_cast<std::uint64_t>(name.size()) + 1)
            return false;
        // Requiring the zero right after the name keeps a longer name with the same beginning from
        // matching.
        return std::memcmp(table.constData() + offset, name.constData(),
                           static_cast<std::size_t>(name.size())) == 0 &&
               table.at(offset + name.size()) == '\0';
    }

    QIODevice& m_device;
    bool m_b64 = true;
    std::uint64_t m_nTableOffset = 0;
    std::uint32_t m_nEntrySize = 0;
    std::uint32_t m_nSectionCount = 0;
    std::uint32_t m_nNameTableIndex = 0;
};

} // namespace

CFileVersionInfo::CFileVersionInfo() = default;

CFileVersionInfo::~CFileVersionInfo() = default;

void CFileVersionInfo::Reset()
{
    m_pVersionData.reset();
    m_nVersionDataSize = 0;
    // Assigning through the base reference clears the thirteen fixed fields and leaves the derived
    // members alone, which are reset separately.
    static_cast<VS_FIXEDFILEINFO&>(*this) = VS_FIXEDFILEINFO{};
    m_dwTranslation = kDefaultTranslation;
}

bool CFileVersionInfo::Read(const QString& path)
{
    // Done before opening, so that a file that cannot be opened does not leave the values of the
    // previous one.
    Reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return Read(file);
}

bool CFileVersionInfo::Read(QIODevice& device)
{
    Reset();
    // The section lookup jumps between offsets, which a sequential device cannot do.
    if (!device.isOpen() || device.isSequential())
        return false;
    const auto block = CElfReader(device).FindSection(QByteArray(kSectionName));
    if (!block || static_cast<std::size_t>(block->size()) < kFixedSize)
        return false;

    m_nVersionDataSize = static_cast<std::size_t>(block->size());
    m_pVersionData = std::make_unique<std::uint8_t[]>(m_nVersionDataSize);
    std::memcpy(m_pVersionData.get(), block->constData(), m_nVersionDataSize);

    // The order is that of the fields in the block: entry i is read from byte i * 4, so
    // dwFileVersionMS, entry 2, comes from byte 8. Reordering this list changes what each field
    // receives.
    std::uint32_t* const fields[] = {
        &dwSignature,        &dwStrucVersion,     &dwFileVersionMS, &dwFileVersionLS,
        &dwProductVersionMS, &dwProductVersionLS, &dwFileFlagsMask, &dwFileFlags,
        &dwFileOS,           &dwFileType,         &dwFileSubtype,   &dwFileDateMS,
        &dwFileDateLS,
    };
    for (std::size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = static_cast<std::uint32_t>(LittleEndian(*block, qsizetype(i * 4), 4));
    // The translation is optional; a block with fewer than 56 bytes keeps the default set by
    // Reset.
    if (m_nVersionDataSize >= kFixedSize + 4)
        m_dwTranslation = static_cast<std::uint32_t>(LittleEndian(*block, kFixedSize, 4));

    return dwSignature == kSignature;
}

QString FormatFileVersion(std::uint32_t dwFileVersionMS, std::uint32_t dwFileVersionLS)
{
    // Each half holds two parts, the first in its high word: 0x00020000 and 0x00010065 give
    // 2.00.001.101. The widths are minimums, so larger parts are printed in full.
    return QString::asprintf("%d.%02d.%03d.%d", int(dwFileVersionMS >> 16),
                             int(dwFileVersionMS & 0xFFFF), int(dwFileVersionLS >> 16),
                             int(dwFileVersionLS & 0xFFFF));
}

QString InsertVersion(const QString& text, const QString& version)
{
    // Only insert 1 exists; "%10" and the like are not it and stay as they are.
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'1' &&
            (i + 2 >= text.size() || !text[i + 2].isDigit())) {
            // The inserted text goes straight to the result and is not scanned again, so a "%1"
            // inside version would stay. The extra step skips the digit 1.
            result += version;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace Vob
