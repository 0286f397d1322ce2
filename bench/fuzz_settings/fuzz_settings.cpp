// libFuzzer entry: every input is taken as the settings file that a user, an older version or
// another program left where Quillion keeps its settings. It is read the way the program
// reads it at start (every key, with the program's defaults), each value goes to the code
// that acts on it, and what the program writes back must read back unchanged.
//
// The keys and defaults below follow CScreenOCRDlg::OnInitDialog and CScreenOCRApp's start;
// a setting added there belongs here too.
#include "control/WorkArea.h"
#include "engine/LanguageData.h"
#include "recognition/LineBreaks.h"
#include "vob/DialogUnits.h"
#include "vob/Profile.h"

#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace {

using Vob::CProfile;
namespace LanguageData = Ocr::LanguageData;

const QString kOrganization = QStringLiteral("Brantwick");
const QString kApplication = QStringLiteral("Quillion");
const QString kSettings = QStringLiteral("Settings");
const QString kWindowPos = QStringLiteral("WindowPos");
// Above this a settings file is not ours (vob/Profile.cpp); an input that starts with
// kGrowMarker is written repeated beyond it, so that the size check is fuzzed as well.
constexpr qint64 kForeignSize = 256 * 1024;
constexpr char kGrowMarker = '\x7f';

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

/// The private folder that stands for the user's configuration folder, and the window that
/// stands for the main dialog (hidden, of the dialog's size in the dialog's font).
struct SWorld
{
    // In memory where there is a tmpfs: QSettings syncs each write to the disk.
    QTemporaryDir home{QDir(QStringLiteral("/dev/shm")).exists()
                           ? QStringLiteral("/dev/shm/fuzz_settings-XXXXXX")
                           : QDir::tempPath() + QStringLiteral("/fuzz_settings-XXXXXX")};
    QApplication* app = nullptr;
    QWidget* window = nullptr;
};

SWorld* g_world = nullptr;

/// Everything the program reads from its settings.
struct SStored
{
    int showDialog = 0;
    int showWelcome = 0;
    QString lineBreaks;
    QString languages;
    int x = 0;
    int y = 0;
};

SStored Read(const CProfile& profile)
{
    SStored stored;
    stored.showDialog = profile.GetProfileInt(kSettings, QStringLiteral("ShowDialog"), 0);
    stored.showWelcome = profile.GetProfileInt(kSettings, QStringLiteral("ShowWelcome"), 1);
    stored.lineBreaks = profile.GetProfileString(kSettings, QStringLiteral("LineBreaks"));
    stored.languages = profile.GetProfileString(kSettings, QStringLiteral("Languages"));
    stored.y = profile.GetProfileInt(kWindowPos, QStringLiteral("Y"), -1);
    stored.x = profile.GetProfileInt(kWindowPos, QStringLiteral("X"), -1);
    return stored;
}

/// A default is what a setting reads as only when it is missing or unusable: with another
/// default the same setting reads either that other default or the same stored value.
void CheckDefaults(const CProfile& profile)
{
    for (const auto& [section, entry, first, second] :
         {std::tuple{kSettings, QStringLiteral("ShowDialog"), 0, 7},
          std::tuple{kWindowPos, QStringLiteral("X"), -1, std::numeric_limits<int>::min()}}) {
        const int a = profile.GetProfileInt(section, entry, first);
        const int b = profile.GetProfileInt(section, entry, second);
        Check(a == b || (a == first && b == second));
    }
    const QString key = QStringLiteral("Languages");
    const QString a = profile.GetProfileString(kSettings, key, QStringLiteral("\x01"));
    const QString b = profile.GetProfileString(kSettings, key, QStringLiteral("\x02"));
    Check(a == b || (a == u"\x01" && b == u"\x02"));
}

void CheckLineBreaks(const QString& stored)
{
    const ELineBreaks mode = LineBreaksFromSetting(stored);
    Check(mode == ELineBreaks::Keep || mode == ELineBreaks::Paragraphs ||
          mode == ELineBreaks::Single);
    Check(LineBreaksFromSetting(SettingOfLineBreaks(mode)) == mode);
}

/// The stored language choice against a few installations and desktops; returns the set
/// read on the first installation, as the program would store it again.
QStringList CheckLanguages(const QString& stored)
{
    static const QList<QStringList> installations = {
        {},
        {QStringLiteral("eng")},
        {QStringLiteral("deu"), QStringLiteral("eng")},
        {QStringLiteral("chi_sim"), QStringLiteral("eng"), QStringLiteral("fra"),
         QStringLiteral("script/Latin")},
        {QStringLiteral("fra")},
    };
    static const QList<QLocale> desktops = {
        QLocale::c(), QLocale(QStringLiteral("de_DE")), QLocale(QStringLiteral("fr_FR")),
        QLocale(QStringLiteral("zh_TW")), QLocale(QStringLiteral("sr_Latn_RS"))};

    const QStringList split = LanguageData::Split(stored);
    for (const QString& name : split)
        Check(!name.isEmpty() && name == name.trimmed() && split.count(name) == 1);

    QStringList first;
    for (const QStringList& installed : installations) {
        for (const QLocale& desktop : desktops) {
            const auto resolved = LanguageData::Resolve(stored, installed, desktop);
            Check(!resolved.inUse.isEmpty());
            for (const QString& language : resolved.inUse) {
                // Nothing but a name Tesseract could mean reaches the engine, and only one
                // that is there; English is the last resort, named missing when it is.
                const bool lastResort = resolved.inUse == QStringList{QStringLiteral("eng")};
                const bool there = installed.isEmpty() || installed.contains(language);
                Check(LanguageData::IsValidName(language));
                Check(there || lastResort);
                Check(resolved.inUse.count(language) == 1);
                Check(resolved.missing.contains(language) == !there);
                Check(!LanguageData::EnglishName(language).isEmpty());
            }
            // The set goes to the engine and back to the settings joined; it must come
            // apart into the same languages.
            Check(LanguageData::Split(LanguageData::Join(resolved.inUse)) == resolved.inUse);
            for (const QString& language : resolved.missing) {
                // Named to the user with the package that brings it.
                Check(LanguageData::IsValidName(language) && !installed.contains(language));
                Check(resolved.missing.count(language) == 1);
                const QString package = LanguageData::PackageOf(language);
                Check(package.startsWith(QStringLiteral("tesseract-ocr-")));
                Check(std::none_of(package.begin(), package.end(), [](QChar c) {
                    return c.isSpace() || c == u'/' || c.isUpper();
                }));
            }
            if (first.isEmpty())
                first = resolved.inUse;
        }
    }
    return first;
}

/// An edge of a rectangle as Qt stores it: one that lies beyond the int range wraps around.
int Wrapped(qint64 value)
{
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

/// The stored position with the dialog's size, fitted into a few work areas as
/// FitWindowIntoWorkArea does: the result lies inside, keeps what size fits, and a second
/// fit changes nothing.
void CheckFit(int x, int y, QSize size)
{
    static const QRect areas[] = {
        QRect(0, 0, 1920, 1040),        QRect(64, 32, 1216, 768), QRect(1920, 0, 1280, 1024),
        QRect(-1920, -300, 1920, 1050), QRect(0, 0, 100, 20),
    };
    // As Qt keeps a window's frame at that position: its far edges may have wrapped.
    const QRect frame(QPoint(x, y), QPoint(Wrapped(qint64(x) + size.width() - 1),
                                           Wrapped(qint64(y) + size.height() - 1)));
    for (const QRect& area : areas) {
        QRect fitted = frame;
        const bool changed = FitRectIntoArea(fitted, area);
        Check(area.contains(fitted));
        Check(fitted.width() == std::min(size.width(), area.width()));
        Check(fitted.height() == std::min(size.height(), area.height()));
        Check(changed == (fitted != frame));
        if (area.contains(frame))
            Check(!changed);
        QRect again = fitted;
        Check(!FitRectIntoArea(again, area) && again == fitted);
    }
}

/// The dialog's start: a stored position that is not negative moves the window there and
/// fits it into the work area of its screen.
QPoint PlaceWindow(int x, int y)
{
    QWidget& window = *g_world->window;
    window.move(0, 0);
    if (x >= 0 && y >= 0) {
        window.move(x, y);
        FitWindowIntoWorkArea(window);
    }
    const QRect area = WorkAreaNear(window.frameGeometry());
    Check(!area.isEmpty());
    if (x >= 0 && y >= 0)
        Check(area.contains(window.frameGeometry()));
    return window.pos();
}

void WriteFile(const QString& fileName, const QByteArray& contents)
{
    QFile file(fileName);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(file.write(contents) == contents.size());
}

QByteArray ReadFile(const QString& fileName)
{
    QFile file(fileName);
    Check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The settings live below XDG_CONFIG_HOME, which QSettings reads once: set it before
    // anything reads settings. No display: Qt's offscreen platform gives one screen.
    g_world = new SWorld;
    Check(g_world->home.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(g_world->home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::atexit([] { QDir(g_world->home.path()).removeRecursively(); });
    Check(QDir(g_world->home.path()).mkpath(kOrganization));

    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    g_world->app = new QApplication(qtArgc, qtArgv);
    g_world->window = new QWidget;
    g_world->window->setFixedSize(Vob::CDialogUnits(g_world->window->font()).Size(109, 25));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (contents.startsWith(kGrowMarker) && contents.size() > 1) {
        const QByteArray unit = contents;
        while (contents.size() <= kForeignSize)
            contents += unit;
    }
    const bool foreign = contents.size() > kForeignSize || contents.contains('\0');

    const QString fileName =
        QDir(g_world->home.path()).filePath(kOrganization + u'/' + kApplication + u".conf");
    const QString aside = fileName + QStringLiteral(".bad");
    WriteFile(fileName, contents);
    // QSettings keeps what it read of a file and reads it again only when its size or time
    // changed: a time of its own for each input keeps one input from seeing the last one's
    // values.
    static qint64 count = 0;
    {
        QFile file(fileName);
        Check(file.open(QIODevice::ReadWrite) &&
              file.setFileTime(QDateTime::fromSecsSinceEpoch(1'000'000'000 + ++count),
                               QFileDevice::FileModificationTime));
    }

    SStored stored;
    {
        const CProfile profile(kOrganization, kApplication);
        Check(profile.FileName() == fileName);
        stored = Read(profile);
        CheckDefaults(profile);
    }
    if (foreign) {
        // Moved aside whole, and nothing of it read.
        Check(!QFile::exists(fileName) && ReadFile(aside) == contents);
        const SStored defaults = Read(CProfile(kOrganization, kApplication));
        Check(stored.showDialog == 0 && stored.showWelcome == 1 && stored.x == -1 &&
              stored.y == -1 && stored.lineBreaks.isEmpty() && stored.languages.isEmpty());
        Check(defaults.showDialog == 0 && defaults.languages.isEmpty());
    } else {
        // Reading never rewrites a file.
        Check(!QFile::exists(aside) && ReadFile(fileName) == contents);
    }

    CheckLineBreaks(stored.lineBreaks);
    const QStringList languages = CheckLanguages(stored.languages);
    CheckFit(stored.x, stored.y, g_world->window->size());
    const QPoint position = PlaceWindow(stored.x, stored.y);

    // What the program writes back (the languages chosen, the flags, the line breaks, the
    // position at exit) is stored and read back as written, whatever the file held, and
    // leaves the one setting it never writes alone. QSettings finds a key that the file
    // spells in another section ("Settings%2FShowWelcome" under [General]) only once it has
    // rewritten the file, so that setting is compared after the first write.
    {
        CProfile profile(kOrganization, kApplication);
        Check(profile.WriteProfileString(kSettings, QStringLiteral("Languages"),
                                         LanguageData::Join(languages)));
    }
    const int showWelcome = Read(CProfile(kOrganization, kApplication)).showWelcome;
    const ELineBreaks mode = LineBreaksFromSetting(stored.lineBreaks);
    const int showDialog = stored.showDialog != 0 ? 0 : 1;
    {
        CProfile profile(kOrganization, kApplication);
        Check(profile.WriteProfileInt(kSettings, QStringLiteral("ShowDialog"), showDialog));
        Check(profile.WriteProfileString(kSettings, QStringLiteral("LineBreaks"),
                                         SettingOfLineBreaks(mode)));
        Check(profile.WriteProfileInt(kWindowPos, QStringLiteral("X"), position.x()));
        Check(profile.WriteProfileInt(kWindowPos, QStringLiteral("Y"), position.y()));
    }
    {
        const SStored again = Read(CProfile(kOrganization, kApplication));
        Check(LanguageData::Split(again.languages) == languages);
        Check(again.showDialog == showDialog && again.showWelcome == showWelcome);
        Check(LineBreaksFromSetting(again.lineBreaks) == mode);
        Check(again.x == position.x() && again.y == position.y());
    }

    QFile::remove(fileName);
    QFile::remove(aside);
    // No event loop runs: what QSettings and the window posted would pile up.
    QCoreApplication::processEvents();
    return 0;
}
