#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

/// The project version CMake builds the program with (QUILLION_PROJECT_VERSION, given to
/// every test by quillion_add_test), for the checks of what the built program says about
/// itself: they follow the version instead of repeating it.
namespace Test {

struct SProjectVersion
{
    std::array<std::uint32_t, 4> parts{}; // major, minor, patch, build

    std::uint32_t FileVersionMS() const { return parts[0] << 16 | parts[1]; }
    std::uint32_t FileVersionLS() const { return parts[2] << 16 | parts[3]; }
    /// The product version leaves the build number out.
    std::uint32_t ProductVersionLS() const { return parts[2] << 16; }
    /// As the About box shows it, "2.00.001.101" for 2.0.1.101.
    QString Shown() const
    {
        const QChar zero = QLatin1Char('0');
        return QStringLiteral("%1.%2.%3.%4")
            .arg(parts[0])
            .arg(parts[1], 2, 10, zero)
            .arg(parts[2], 3, 10, zero)
            .arg(parts[3]);
    }
};

inline SProjectVersion ProjectVersion()
{
    SProjectVersion version;
    const QStringList parts = QStringLiteral(QUILLION_PROJECT_VERSION).split(u'.');
    for (qsizetype i = 0; i < parts.size() && i < qsizetype(version.parts.size()); ++i)
        version.parts[size_t(i)] = parts.at(i).toUInt();
    return version;
}

} // namespace Test
