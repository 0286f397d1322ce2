/*
 * Checks that Vob::CFileVersionInfo finds the version block in an ELF file and turns down files
 * that are damaged, cut short or of another kind. MakeElf() wraps a Block() in a small sound file,
 * a test changes header fields through the offsets kept in ElfFixture, and ReadBytes() passes the
 * result to Read() from memory. A refused file must leave the object as VerifyResetState()
 * expects, unless the block was found and just its signature is wrong. Two tests read the real
 * program named by QUILLION_BIN, which must be built first. The last ones cover the version as
 * text.
 */
#include "support/ProjectVersion.h"
#include "vob/FileVersionInfo.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using Vob::CFileVersionInfo;

namespace {

// Writes the low width bytes of value, lowest first, whatever the byte order of the host. It
// overwrites in place, so the array must already reach to offset + width. Higher bits are cut:
// with width 2, 0xFFFE becomes FE FF.
void Put(QByteArray& bytes, qsizetype offset, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

// Fourteen words, 56 bytes: 52 of fixed fields and then the translation. The file version words
// 0x00020000 and 0x00010065 stand for 2.0.1.101. Another signature gives a block that is sound but
// for its first word.
QByteArray Block(std::uint32_t signature = CFileVersionInfo::kSignature)
{
    const std::uint32_t fields[] = {signature,  0x10000, 0x00020000, 0x00010065, 0x00020000,
                                    0x00010000, 0x3F,    0,          0x40004,    1,
                                    0,          0,       0,          0x04B00409};
    QByteArray bytes(sizeof fields, '\0');
    for (std::size_t i = 0; i < std::size(fields); ++i)
        Put(bytes, qsizetype(i * 4), fields[i], 4);
    return bytes;
}

/// A minimal little-endian ELF file: a null section, the section-name table and one section
/// with the given name and bytes, the section table at the end. Offsets of the interesting
/// header fields are kept so that a test can damage exactly one of them.
struct ElfFixture
{
    bool b64 = true;
    QByteArray bytes;
    qsizetype shoff = 0;     // e_shoff field
    qsizetype shentsize = 0; // e_shentsize field, e_shnum and e_shstrndx follow
    qsizetype table = 0;     // the section table itself
    qsizetype dataOffset = 0;

    // A section header takes 64 bytes in a 64-bit file and 40 in a 32-bit one, so entry 2 starts
    // 128 or 80 bytes into the table.
    qsizetype Entry(int index) const { return table + index * (b64 ? 64 : 40); }
    // Fields of one section header.
    qsizetype Name(int index) const { return Entry(index); }
    qsizetype Type(int index) const { return Entry(index) + 4; }
    // Name and type take 4 bytes each in both classes, but flags and address are as wide as the
    // class: 4 + 4 + 8 + 8 gives 24, and 4 + 4 + 4 + 4 gives 16.
    qsizetype Offset(int index) const { return Entry(index) + (b64 ? 24 : 16); }
    qsizetype Size(int index) const { return Entry(index) + (b64 ? 32 : 20); }
    // For fields whose width follows the ELF class, such as offsets and sizes. Fields of the same
    // width in both classes go through Put() directly.
    void Set(qsizetype field, std::uint64_t value, bool wide = true)
    {
        Put(bytes, field, value, b64 && wide ? 8 : 4);
    }
};

// Lays out header, names, data, padding and section table in this order. With the default
// arguments a 64-bit file has its names at 64, the block at 93, the table at 152 and ends at 344;
// for 32 bits these are 52, 81, 144 and 264. The table must stay last, because
// rejectsEveryTruncation() relies on each cut reaching it.
ElfFixture MakeElf(bool b64, const QByteArray& name = ".quillion.version",
                   const QByteArray& data = Block())
{
    ElfFixture elf;
    elf.b64 = b64;
    const int headerSize = b64 ? 64 : 52;
    const int entrySize = b64 ? 64 : 40;
    // The leading zero makes offset 0 the empty name. .shstrtab starts at 1 and its zero is at 10,
    // so the tested section's name starts at 11, the number written into entry 2 below.
    const QByteArray names = QByteArray("\0.shstrtab\0", 11) + name + '\0';

    elf.bytes = QByteArray(headerSize, '\0');
    // The literal is in two pieces because the E would otherwise be read as another digit of the
    // hex escape.
    std::memcpy(elf.bytes.data(),
                "\x7f"
                "ELF",
                4);
    elf.bytes[4] = char(b64 ? 2 : 1);
    elf.bytes[5] = 1; // little-endian
    elf.bytes[6] = 1;
    const qsizetype namesOffset = elf.bytes.size();
    elf.bytes += names;
    elf.dataOffset = elf.bytes.size();
    elf.bytes += data;
    // Brings the table to a multiple of 8, the alignment of a 64-bit header: 93 + 56 = 149 is
    // filled up to 152.
    while (elf.bytes.size() % 8)
        elf.bytes += '\0';
    elf.table = elf.bytes.size();
    // Room for three entries. Entry 0 is never written and stays all zero, which is what ELF wants
    // of the null section.
    elf.bytes += QByteArray(3 * entrySize, '\0');

    elf.shoff = b64 ? 0x28 : 0x20;
    elf.shentsize = b64 ? 0x3A : 0x2E;
    elf.Set(elf.shoff, std::uint64_t(elf.table));
    Put(elf.bytes, elf.shentsize, entrySize, 2);
    Put(elf.bytes, elf.shentsize + 2, 3, 2); // e_shnum
    Put(elf.bytes, elf.shentsize + 4, 1, 2); // e_shstrndx

    Put(elf.bytes, elf.Name(1), 1, 4);
    Put(elf.bytes, elf.Type(1), 3, 4); // SHT_STRTAB
    elf.Set(elf.Offset(1), std::uint64_t(namesOffset));
    elf.Set(elf.Size(1), std::uint64_t(names.size()));
    Put(elf.bytes, elf.Name(2), 11, 4);
    Put(elf.bytes, elf.Type(2), 1, 4); // SHT_PROGBITS
    elf.Set(elf.Offset(2), std::uint64_t(elf.dataOffset));
    elf.Set(elf.Size(2), std::uint64_t(data.size()));
    return elf;
}

// Uses the overload of Read() that takes an open device, so a damaged file needs no place on disk.
bool ReadBytes(CFileVersionInfo& info, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return info.Read(buffer);
}

// What a failed read has to leave behind. Called after an earlier success on the same object, it
// shows that no old value, data or translation has survived.
void VerifyResetState(const CFileVersionInfo& info)
{
    QCOMPARE(info.dwSignature, 0u);
    QCOMPARE(info.dwFileVersionMS, 0u);
    QCOMPARE(info.dwFileVersionLS, 0u);
    QCOMPARE(info.dwProductVersionMS, 0u);
    QCOMPARE(info.dwFileDateLS, 0u);
    QVERIFY(!info.m_pVersionData);
    QCOMPARE(info.m_dwTranslation, CFileVersionInfo::kDefaultTranslation);
}

} // namespace

class TestFileVersionInfo : public QObject
{
    Q_OBJECT
private slots:
    // The version numbers expected come from Test::ProjectVersion(), so a new version needs no
    // change here. The numbers written out below do not depend on the version.
    void readsTheBuiltProgram()
    {
        const QString program = qEnvironmentVariable("QUILLION_BIN");
        QVERIFY2(QFile::exists(program), "QUILLION_BIN must name the built quillion binary");

        CFileVersionInfo info;
        QVERIFY(info.Read(program));
        QCOMPARE(info.dwSignature, 0xFEEF04BDu);
        QCOMPARE(info.dwStrucVersion, 0x00010000u);
        const Test::SProjectVersion version = Test::ProjectVersion();
        QCOMPARE(info.dwFileVersionMS, version.FileVersionMS());
        QCOMPARE(info.dwFileVersionLS, version.FileVersionLS());
        QCOMPARE(info.dwProductVersionMS, version.FileVersionMS());
        QCOMPARE(info.dwProductVersionLS, version.ProductVersionLS());
        QCOMPARE(info.dwFileFlagsMask, 0x3Fu);
        QCOMPARE(info.dwFileFlags, 0u);
        QCOMPARE(info.dwFileOS, 0x40004u);
        QCOMPARE(info.dwFileType, 1u);
        QCOMPARE(info.dwFileSubtype, 0u);
        QCOMPARE(info.m_dwTranslation, 0x04B00409u);
        QVERIFY(info.m_pVersionData);
        // 52 bytes of fixed fields and 4 of translation.
        QCOMPARE(info.m_nVersionDataSize, std::size_t(56));
    }

    void readsBothElfClasses_data()
    {
        QTest::addColumn<bool>("b64");
        QTest::newRow("64-bit") << true;
        QTest::newRow("32-bit") << false;
    }
    void readsBothElfClasses()
    {
        QFETCH(bool, b64);
        CFileVersionInfo info;
        QVERIFY(ReadBytes(info, MakeElf(b64).bytes));
        QCOMPARE(info.dwFileVersionMS, 0x00020000u);
        QCOMPARE(info.dwFileVersionLS, 0x00010065u);
        QCOMPARE(info.dwFileOS, 0x40004u);
    }

    void aBlockWithoutTranslationKeepsTheDefault()
    {
        CFileVersionInfo info;
        // Cuts off the last of the fourteen words. These 52 bytes must be accepted, while
        // rejectsDamagedFiles() expects 51 to be refused.
        QVERIFY(ReadBytes(info, MakeElf(true, ".quillion.version", Block().left(52)).bytes));
        QCOMPARE(info.dwFileVersionLS, 0x00010065u);
        QCOMPARE(info.m_dwTranslation, CFileVersionInfo::kDefaultTranslation);
    }

    void rejectsDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Builds a fresh sound file for each row, so the change made in that row is the only
        // reason to refuse it.
        const auto damaged = [](bool b64, auto change) {
            ElfFixture elf = MakeElf(b64);
            change(elf);
            return elf.bytes;
        };
        QTest::newRow("empty") << QByteArray();
        // The version stands in this text, but outside an ELF file it must not be picked up.
        QTest::newRow("text") << QByteArray("#!/bin/sh\necho Quillion  Version 2.0.1.101\n");
        QByteArray garbage(4096, '\0');
        // A fixed formula instead of random numbers, so that a failure can be repeated. The first
        // byte is 13, not the 0x7F an ELF file starts with.
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) & 0xFF);
        QTest::newRow("garbage") << garbage;
        QTest::newRow("ELF magic only") << QByteArray("\x7f"
                                                      "ELF");
        for (bool b64 : {true, false}) {
            const QByteArray bits = b64 ? " 64" : " 32";
            // Adds the class to the row's name, since the same damage is tried on both.
            auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s%s", name, bits.constData());
            };
            row("big-endian") << damaged(b64, [](ElfFixture& e) { e.bytes[5] = 2; });
            row("unknown class") << damaged(b64, [](ElfFixture& e) { e.bytes[4] = 3; });
            row("no section table") << damaged(b64, [](ElfFixture& e) { e.Set(e.shoff, 0); });
            // Leaves 8 bytes for a table that needs 192, or 120 in 32 bits.
            row("section table past the end") << damaged(
                b64, [](ElfFixture& e) { e.Set(e.shoff, std::uint64_t(e.bytes.size()) - 8); });
            // Offset plus table length wraps around to a small number, so a check that adds before
            // it compares would be fooled. The 32-bit field takes just the low four bytes,
            // 0xFFFFFFF5.
            row("section table offset overflows")
                << damaged(b64, [](ElfFixture& e) { e.Set(e.shoff, ~std::uint64_t(0) - 10); });
            row("entry size too small")
                << damaged(b64, [](ElfFixture& e) { Put(e.bytes, e.shentsize, 16, 2); });
            // The name table index moves along to 0xFFFE, below the new count, so it is not out of
            // range by itself. The count has to be refused: 65535 entries of 64 bytes are about 4
            // MB, and the file has 344 bytes.
            row("more sections than the file holds") << damaged(b64, [](ElfFixture& e) {
                Put(e.bytes, e.shentsize + 2, 0xFFFF, 2);
                Put(e.bytes, e.shentsize + 4, 0xFFFE, 2);
            });
            // With three sections the valid indices are 0 to 2, so 3 is the first one outside.
            row("name table index out of range")
                << damaged(b64, [](ElfFixture& e) { Put(e.bytes, e.shentsize + 4, 3, 2); });
            row("name table past the end") << damaged(
                b64, [](ElfFixture& e) { e.Set(e.Offset(1), std::uint64_t(e.bytes.size()) - 2); });
            row("name table size huge") << damaged(b64, [](ElfFixture& e) {
                e.Set(e.Size(1), e.b64 ? ~std::uint64_t(0) : 0xFFFFFFFFu);
            });
            row("name offset past the table")
                << damaged(b64, [](ElfFixture& e) { Put(e.bytes, e.Name(2), 0xFFFFFFF0u, 4); });
            // The names take 29 bytes. A size of 28 keeps each letter and loses just the last
            // zero, so a search for the end of the name would run out of the table.
            row("name without its zero") << damaged(b64, [](ElfFixture& e) {
                e.Set(e.Size(1), 11 + 17); // cut before the name's terminating zero
            });
            row("section past the end") << damaged(
                b64, [](ElfFixture& e) { e.Set(e.Offset(2), std::uint64_t(e.bytes.size()) - 20); });
            // Adding the 56 bytes of the block wraps to 51 in 64 bits and to 52 in 32 bits, and
            // both would seem to lie within the file.
            row("section offset overflows") << damaged(b64, [](ElfFixture& e) {
                e.Set(e.Offset(2), e.b64 ? ~std::uint64_t(0) - 4 : 0xFFFFFFFCu);
            });
            // A section of this type takes up no space in the file, so the bytes at its offset are
            // not its content.
            row("section without file bytes") << damaged(b64, [](ElfFixture& e) {
                Put(e.bytes, e.Type(2), 8, 4); // SHT_NOBITS
            });
            // One byte less than the 52 of the fixed fields.
            row("section shorter than the block")
                << damaged(b64, [](ElfFixture& e) { e.Set(e.Size(2), 51); });
            // One letter less here and one more in the next row: the name has to match as a whole,
            // not as a prefix in either direction.
            row("other section name") << MakeElf(b64, ".quillion.versio").bytes;
            row("longer section name") << MakeElf(b64, ".quillion.version2").bytes;
        }
    }
    void rejectsDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        CFileVersionInfo info;
        QVERIFY(ReadBytes(info, MakeElf(true).bytes)); // a failed read must not keep these
        QVERIFY(!ReadBytes(info, bytes));
        VerifyResetState(info);
    }

    void rejectsEveryTruncation_data()
    {
        QTest::addColumn<bool>("b64");
        QTest::newRow("64-bit") << true;
        QTest::newRow("32-bit") << false;
    }
    // Tries each length from 0 up to one byte less than the whole; the whole file is sound and
    // would be accepted.
    void rejectsEveryTruncation()
    {
        QFETCH(bool, b64);
        const QByteArray whole = MakeElf(b64).bytes;
        for (qsizetype size = 0; size < whole.size(); ++size) {
            CFileVersionInfo info;
            if (ReadBytes(info, whole.left(size)))
                QFAIL(qPrintable(QStringLiteral("accepted a file cut at %1 bytes").arg(size)));
        }
    }

    void rejectsTheBuiltProgramCut_data()
    {
        QTest::addColumn<double>("fraction");
        // The length is rounded down later, so even 0.9999 loses at least one byte, and 0.0 leaves
        // an empty file.
        for (double fraction : {0.0, 0.001, 0.25, 0.5, 0.9, 0.9999})
            QTest::addRow("%g", fraction) << fraction;
    }
    void rejectsTheBuiltProgramCut()
    {
        QFETCH(double, fraction);
        QFile file(qEnvironmentVariable("QUILLION_BIN"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        CFileVersionInfo info;
        // The whole file must be accepted first. This shows that the cut is what gets the second
        // read refused, and it fills the object so that the reset can be seen.
        QVERIFY(ReadBytes(info, whole));
        // The section table is at the end of the file: any cut loses it.
        QVERIFY(!ReadBytes(info, whole.left(qsizetype(whole.size() * fraction))));
        VerifyResetState(info);
    }

    // The one refusal here that does not reset the object: the block was found and its fields were
    // taken over. Whoever calls Read() has to go by its result, since filled fields do not prove a
    // good block.
    void wrongSignatureKeepsTheFields()
    {
        CFileVersionInfo info;
        QVERIFY(!ReadBytes(info, MakeElf(true, ".quillion.version", Block(0x12345678)).bytes));
        QCOMPARE(info.dwSignature, 0x12345678u);
        QCOMPARE(info.dwFileVersionMS, 0x00020000u);
        QCOMPARE(info.dwFileVersionLS, 0x00010065u);
        QCOMPARE(info.m_dwTranslation, 0x04B00409u);
        QVERIFY(info.m_pVersionData);
    }

    // A path with nothing there, one that is no regular file, and no path at all.
    void missingAndUnreadableFilesGiveFalse_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/quillion");
        QTest::newRow("folder") << QStringLiteral("/");
        QTest::newRow("empty path") << QString();
    }
    void missingAndUnreadableFilesGiveFalse()
    {
        QFETCH(QString, path);
        CFileVersionInfo info;
        QVERIFY(!info.Read(path));
        VerifyResetState(info);
    }

    void formatsTheFileVersion_data()
    {
        QTest::addColumn<quint32>("ms");
        QTest::addColumn<quint32>("ls");
        QTest::addColumn<QString>("expected");
        // Each word holds two numbers, the high half first: 0x00010065 is 1 and 0x65, which is
        // 101. The second number is padded to two digits and the third to three; the first and
        // last are not padded.
        QTest::newRow("2.0.1.101") << 0x00020000u << 0x00010065u << QStringLiteral("2.00.001.101");
        QTest::newRow("1.2.3.4") << 0x00010002u << 0x00030004u << QStringLiteral("1.02.003.4");
        QTest::newRow("10.10.100.1000")
            << 0x000A000Au << 0x006403E8u << QStringLiteral("10.10.100.1000");
        QTest::newRow("failed read") << 0u << 0u << QStringLiteral("0.00.000.0");
        // The padding is a minimum width, so larger numbers are written in full.
        QTest::newRow("largest") << 0xFFFFFFFFu << 0xFFFFFFFFu
                                 << QStringLiteral("65535.65535.65535.65535");
    }
    void formatsTheFileVersion()
    {
        QFETCH(quint32, ms);
        QFETCH(quint32, ls);
        QFETCH(QString, expected);
        QCOMPARE(Vob::FormatFileVersion(ms, ls), expected);
    }

    void insertsTheVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("template") << QStringLiteral("Quillion  Version %1")
                                  << QStringLiteral("Quillion  Version 2.00.001.101");
        QTest::newRow("without insert")
            << QStringLiteral("Quillion  Version") << QStringLiteral("Quillion  Version");
        QTest::newRow("insert first")
            << QStringLiteral("%1 Quillion") << QStringLiteral("2.00.001.101 Quillion");
        QTest::newRow("twice") << QStringLiteral("%1/%1")
                               << QStringLiteral("2.00.001.101/2.00.001.101");
        // %10 must not be taken for %1 with a 0 behind it. QString::arg() would not do here, as it
        // fills the lowest marker it finds, which is %2 in this text.
        QTest::newRow("other inserts stay")
            << QStringLiteral("%10 %2 100% %") << QStringLiteral("%10 %2 100% %");
        QTest::newRow("empty") << QString() << QString();
    }
    void insertsTheVersion()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Vob::InsertVersion(text, QStringLiteral("2.00.001.101")), expected);
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileVersionInfo)
#include "tst_fileversioninfo.moc"
