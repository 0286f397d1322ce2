// The reading languages: what the data folder offers, their names in both interface
// languages, the default by the desktop's language, a stored choice and the menu that
// changes it.
#include "support/DialogFixture.h"

#include "app/ScreenOCRApp.h"
#include "control/BalloonTip.h"
#include "engine/LanguageData.h"
#include "res/Texts.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

using Test::CDialogFixture;
using Test::FindAction;

namespace LD = Ocr::LanguageData;

namespace {

/// A data folder with the given files (empty ones will do for listing).
void MakeDataFolder(const QString& folder, const QStringList& files)
{
    // Each entry is relative to the folder and may contain a subfolder, as
    // "script/Latin.traineddata" does, so the parent has to exist before the file can be opened
    // for writing.
    for (const QString& file : files) {
        const QString path = folder + u'/' + file;
        // For an entry with a trailing slash, path() returns the whole name without the slash. So
        // "folder.traineddata/" creates a directory of exactly that name, while "eng.traineddata"
        // creates just the folder around it.
        QDir().mkpath(QFileInfo(path).path());
        if (file.endsWith(u'/'))
            continue;
        // Opening for writing is enough to create an empty file; the destructor closes it at the
        // end of each round.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

// Returns the language codes in menu order. A language entry is recognised by the QString in its
// data; entries with other data or none, such as separators, are left out.
QStringList MenuLanguages(QMenu& menu)
{
    QStringList languages;
    const auto actions = menu.actions();
    for (QAction* action : actions) {
        // The type is compared instead of asking for toString(), because a QVariant holding a
        // number would convert to text as well and pass for a language.
        if (action->data().typeId() == QMetaType::QString)
            languages.append(action->data().toString());
    }
    return languages;
}

// Uses the same filter as MenuLanguages, so the same index in both lists means the same entry.
QStringList MenuTexts(QMenu& menu)
{
    QStringList texts;
    const auto actions = menu.actions();
    for (QAction* action : actions) {
        if (action->data().typeId() == QMetaType::QString)
            texts.append(action->text());
    }
    return texts;
}

// Opens a new profile on the file for every call, so the result is what has been written and not
// what the dialog holds in memory. The default "<absent>" tells a missing entry from one that is
// stored empty.
QString StoredText(const QString& path, const char* entry)
{
    const Vob::CProfile reader(path);
    return reader.GetProfileString(QStringLiteral("Settings"), QString::fromLatin1(entry),
                                   QStringLiteral("<absent>"));
}

} // namespace

// QTest runs each private slot as a test, except those ending in _data, which supply the rows for
// the slot of the same name. The test body then runs once per row.
class TestLanguages : public QObject
{
    Q_OBJECT
private slots:
    void installedLanguagesOfAFolder();
    void namesInBothInterfaceLanguages_data();
    void namesInBothInterfaceLanguages();
    void packageOfALanguage_data();
    void packageOfALanguage();
    void defaultByTheDesktopsLanguage_data();
    void defaultByTheDesktopsLanguage();
    void germanDesktopWithoutGermanData();
    void storedChoice_data();
    void damagedDataFallsBack_data();
    void damagedDataFallsBack();
    void storedChoice();
    void menuListsTheFolderSortedByName();
    void checkingAndUncheckingWritesAtOnce();
    void missingLanguageHintNamesThePackage();
};

// Checks which files count as a language and which folder is searched. The listing has to skip osd
// and equ, which are Tesseract's data for orientation and equations, other file endings, a name
// with a blank, and a directory that merely ends in .traineddata.
void TestLanguages::installedLanguagesOfAFolder()
{
    QTemporaryDir dir;
    MakeDataFolder(dir.path(),
                   {QStringLiteral("eng.traineddata"), QStringLiteral("deu.traineddata"),
                    QStringLiteral("chi_sim.traineddata"), QStringLiteral("osd.traineddata"),
                    QStringLiteral("equ.traineddata"), QStringLiteral("script/Latin.traineddata"),
                    QStringLiteral("eng.user-words"), QStringLiteral("bad name.traineddata"),
                    QStringLiteral("folder.traineddata/"), QStringLiteral("configs/")});
    // The codes come back sorted, without the ending, and a subfolder stays part of the code:
    // "script/Latin.traineddata" becomes "script/Latin".
    QCOMPARE(LD::Installed(dir.path()),
             QStringList({QStringLiteral("chi_sim"), QStringLiteral("deu"), QStringLiteral("eng"),
                          QStringLiteral("script/Latin")}));
    // A folder that does not exist and a null name both give an empty list.
    QVERIFY(LD::Installed(dir.filePath(QStringLiteral("none"))).isEmpty());
    QVERIFY(LD::Installed(QString()).isEmpty());

    // An explicit folder wins; TESSDATA_PREFIX names the folder itself or its parent.
    QCOMPARE(LD::Folder(QStringLiteral("/somewhere")), QStringLiteral("/somewhere"));
    // The environment belongs to the whole process, and the later tests run in the same one, so
    // the old value is kept for putting back.
    const QByteArray old = qgetenv("TESSDATA_PREFIX");
    qputenv("TESSDATA_PREFIX", QFile::encodeName(dir.path()));
    // This folder holds the data files directly and is returned as it stands. The parent made
    // below has them only in its tessdata subfolder, so there the subfolder is the answer.
    QCOMPARE(LD::Folder(), dir.path());
    QTemporaryDir parent;
    MakeDataFolder(parent.path(), {QStringLiteral("tessdata/eng.traineddata")});
    qputenv("TESSDATA_PREFIX", QFile::encodeName(parent.path()));
    QCOMPARE(LD::Folder(), parent.path() + QStringLiteral("/tessdata"));
    // qgetenv returns a null array for a variable that was not set and an empty one for a variable
    // set to nothing. Testing isNull() keeps these two apart when restoring.
    if (old.isNull())
        qunsetenv("TESSDATA_PREFIX");
    else
        qputenv("TESSDATA_PREFIX", old);
}

// The language is a code as LD::Installed returns it. Suffixes such as _sim, _latf and _vert turn
// into an addition in brackets, a script is named as a script, and a code without a known name is
// shown unchanged in both languages.
void TestLanguages::namesInBothInterfaceLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("German") << "deu"
                            << "German"
                            << "Deutsch";
    QTest::newRow("English") << "eng"
                             << "English"
                             << "Englisch";
    QTest::newRow("French") << "fra"
                            << "French"
                            << "Französisch";
    QTest::newRow("Russian") << "rus"
                             << "Russian"
                             << "Russisch";
    QTest::newRow("a variant") << "chi_sim"
                               << "Chinese (Simplified)"
                               << "Chinesisch (vereinfacht)";
    QTest::newRow("Fraktur German") << "deu_latf"
                                    << "German (Fraktur)"
                                    << "Deutsch (Fraktur)";
    QTest::newRow("a script") << "script/Latin"
                              << "Latin script"
                              << "Lateinische Schrift";
    QTest::newRow("a vertical script") << "script/HanS_vert"
                                       << "Simplified Han script (vertical)"
                                       << "Vereinfachte chinesische Schrift (senkrecht)";
    QTest::newRow("no ISO code") << "kmr"
                                 << "Kurmanji"
                                 << "Kurmandschi";
    QTest::newRow("unknown code stays") << "xyz"
                                        << "xyz"
                                        << "xyz";
}

// The English name is taken with no translator installed by this test, the German one with the
// application's own translation file loaded from the resources.
void TestLanguages::namesInBothInterfaceLanguages()
{
    QFETCH(QString, language);
    QFETCH(QString, english);
    QFETCH(QString, german);
    QCOMPARE(CScreenOCRDlg::LanguageDisplayName(language), english);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/i18n/quillion_de.qm")));
    QCoreApplication::installTranslator(&translator);
    const QString translated = CScreenOCRDlg::LanguageDisplayName(language);
    // Removed before the comparison, because a failing QCOMPARE leaves the function at once and
    // the rows after it expect English names again.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated, german);
}

// The package name is "tesseract-ocr-" plus the code with underscores turned into dashes. Scripts
// go by a short lower-case code instead of their file name: Latin gives latn, and Japanese_vert
// gives jpan-vert.
void TestLanguages::packageOfALanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("package");
    QTest::newRow("plain") << "fra"
                           << "tesseract-ocr-fra";
    QTest::newRow("variant") << "chi_sim"
                             << "tesseract-ocr-chi-sim";
    QTest::newRow("script") << "script/Latin"
                            << "tesseract-ocr-script-latn";
    QTest::newRow("vertical script") << "script/Japanese_vert"
                                     << "tesseract-ocr-script-jpan-vert";
}

void TestLanguages::packageOfALanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, package);
    QCOMPARE(LD::PackageOf(language), package);
}

// The expected default is the desktop's language followed by English, as far as data is installed
// for them.
void TestLanguages::defaultByTheDesktopsLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");
    const QStringList base = {QStringLiteral("deu"), QStringLiteral("eng")};
    const QStringList withFrench = base + QStringList{QStringLiteral("fra")};
    // Only the language part of the locale matters here: de_AT finds deu and puts it before eng,
    // which gives "deu+eng".
    QTest::newRow("German in Austria") << "de_AT" << base << "deu+eng";
    QTest::newRow("French, data installed") << "fr_FR" << withFrench << "fra+eng";
    // fra is not in the base list, so English is left alone.
    QTest::newRow("French, no data") << "fr_FR" << base << "eng";
    QTest::newRow("Japanese, no data") << "ja_JP" << withFrench << "eng";
    // Chinese needs the territory too, because the data is split by writing: zh_TW leads to
    // chi_tra.
    QTest::newRow("Chinese in Taiwan")
        << "zh_TW" << QStringList{QStringLiteral("chi_tra"), QStringLiteral("eng")}
        << "chi_tra+eng";
    QTest::newRow("C locale") << "C" << withFrench << "eng";
    // English is both the desktop's language and the usual second one, yet it must appear once,
    // not as "eng+eng".
    QTest::newRow("English") << "en_GB" << withFrench << "eng";
}

// Locale and installed list both come from the row, so the result does not depend on the machine
// that runs the test.
void TestLanguages::defaultByTheDesktopsLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QCOMPARE(LD::DefaultFor(QLocale(locale), installed), expected);
}

// Each row gives the stored text and the installed codes, then what is to be read and what was
// asked for but has no data. Codes are joined by a plus sign, and their order is kept.
void TestLanguages::storedChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QString>("missing");
    const QStringList installed = {QStringLiteral("deu"), QStringLiteral("eng"),
                                   QStringLiteral("fra")};
    // A null text stands for no stored choice; the test body passes an en_US desktop, hence
    // English.
    QTest::newRow("absent: by the desktop") << QString() << installed << "eng"
                                            << "";
    QTest::newRow("kept in its order") << "fra+deu" << installed << "fra+deu"
                                       << "";
    // Blanks around a code are trimmed and a repeated code counts once: " fra + fra +eng" becomes
    // "fra+eng".
    QTest::newRow("blanks and doubles") << " fra + fra +eng" << installed << "fra+eng"
                                        << "";
    QTest::newRow("a removed one is dropped") << "ita+eng" << installed << "eng"
                                              << "ita";
    // When nothing of the choice is installed, the default steps in, but both codes are still
    // reported as missing.
    QTest::newRow("none left: the default") << "ita+spa" << installed << "eng"
                                            << "ita+spa";
    // An entry that does not have the form of a language code is dropped and, unlike ita above, is
    // not reported as missing either.
    QTest::newRow("never a path") << "../../etc/passwd+fra" << installed << "fra"
                                  << "";
    // An empty installed list means that the folder is not known, not that no language exists.
    // Nothing can be ruled out then, so ita is used and not called missing.
    QTest::newRow("no folder known: taken as it is") << "ita" << QStringList() << "ita"
                                                     << "";
}

// With no stored choice, the desktop's own language still counts as wanted: deu is reported as
// missing although nobody selected it, and the hint names its package.
void TestLanguages::germanDesktopWithoutGermanData()
{
    // Tesseract would start with English alone and read German text as English, silently.
    const LD::SResolved resolved =
        LD::Resolve(QString(), {QStringLiteral("eng"), QStringLiteral("fra")},
                    QLocale(QStringLiteral("de_DE")));
    QCOMPARE(LD::Join(resolved.inUse), QStringLiteral("eng"));
    QCOMPARE(LD::Join(resolved.missing), QStringLiteral("deu"));
    QVERIFY(CScreenOCRApp::MissingLanguagesHint(resolved).contains(
        QStringLiteral("tesseract-ocr-deu")));
}

// The damaged column feeds the check that the test hands to LD::Resolve; the named column is what
// Resolve must report as damaged. All rows share the installed list deu, eng, fra of the test
// body.
void TestLanguages::damagedDataFallsBack_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QStringList>("damaged");
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("missing");
    const QStringList deu = {QStringLiteral("deu")}, eng = {QStringLiteral("eng")};
    QTest::newRow("a second language damaged") << "deu+eng"
                                               << "en_US" << deu << "eng"
                                               << "deu"
                                               << "";
    // The default for this desktop would be deu+eng. With deu damaged, eng remains, and deu counts
    // as damaged but not as missing, since its file is there.
    QTest::newRow("German desktop, German damaged") << ""
                                                    << "de_DE" << deu << "eng"
                                                    << "deu"
                                                    << "";
    // Dropping fra leaves nothing of the choice, so the default for en_US takes over, which is
    // eng.
    QTest::newRow("the only language damaged: the default")
        << "fra"
        << "en_US" << QStringList{QStringLiteral("fra")} << "eng"
        << "fra"
        << "";
    // fra is installed and undamaged, but it was neither chosen nor part of the default, so it is
    // not picked as a substitute and the result stays empty.
    QTest::newRow("everything damaged: nothing to read")
        << "deu+eng"
        << "en_US" << QStringList{QStringLiteral("deu"), QStringLiteral("eng")} << ""
        << "deu+eng"
        << "";
    QTest::newRow("English damaged, nothing else chosen") << ""
                                                          << "en_US" << eng << ""
                                                          << "eng"
                                                          << "";
    // A language without a file is reported as missing only; the damaged list stays empty.
    QTest::newRow("nothing damaged") << "ita+eng"
                                     << "en_US" << QStringList() << "eng"
                                     << ""
                                     << "ita";
}

// Runs LD::Resolve with a stand-alone check in place of reading real data files: the lambda
// receives codes and returns those that the row declares damaged.
void TestLanguages::damagedDataFallsBack()
{
    QFETCH(QString, stored);
    QFETCH(QString, desktop);
    QFETCH(QStringList, damaged);
    QFETCH(QString, inUse);
    QFETCH(QString, named);
    QFETCH(QString, missing);
    const QStringList installed = {QStringLiteral("deu"), QStringLiteral("eng"),
                                   QStringLiteral("fra")};
    // Collects the codes over all calls of the check, so the test at the end holds whether Resolve
    // asks once or again for the default.
    QStringList asked;
    const LD::SResolved resolved =
        LD::Resolve(stored, installed, QLocale(desktop), [&](const QStringList& languages) {
            asked += languages;
            QStringList found;
            for (const QString& language : languages) {
                if (damaged.contains(language))
                    found.append(language);
            }
            return found;
        });
    QCOMPARE(LD::Join(resolved.inUse), inUse);
    QCOMPARE(LD::Join(resolved.damaged), named);
    QCOMPARE(LD::Join(resolved.missing), missing);
    // Whatever is read has been checked.
    for (const QString& language : resolved.inUse)
        QVERIFY(asked.contains(language));
    // The hint is examined only where something is damaged and something is left to read. This
    // also keeps damaged.first() away from the row whose list is empty.
    if (!named.isEmpty() && !inUse.isEmpty()) {
        // With "/d" as the data folder and deu damaged, the hint must contain "/d/deu.traineddata"
        // as well as the name of the package.
        const QString hint = CScreenOCRApp::MissingLanguagesHint(resolved, QStringLiteral("/d"));
        QVERIFY2(hint.contains(QStringLiteral("/d/%1.traineddata").arg(damaged.first())) &&
                     hint.contains(LD::PackageOf(damaged.first())),
                 qPrintable(hint));
    }
}

// The desktop is fixed to en_US, so every row that falls back to the default expects eng.
void TestLanguages::storedChoice()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, installed);
    QFETCH(QString, inUse);
    QFETCH(QString, missing);
    const LD::SResolved resolved = LD::Resolve(stored, installed, QLocale(QStringLiteral("en_US")));
    QCOMPARE(LD::Join(resolved.inUse), inUse);
    QCOMPARE(LD::Join(resolved.missing), missing);
}

// SetReadingLanguages takes the installed codes, the codes in use and the data folder; the menu is
// then compared with them.
void TestLanguages::menuListsTheFolderSortedByName()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    const QStringList installed = {QStringLiteral("deu"), QStringLiteral("eng"),
                                   QStringLiteral("fra"), QStringLiteral("script/Latin")};
    dialog.SetReadingLanguages(installed, {QStringLiteral("fra"), QStringLiteral("eng")},
                               QStringLiteral("/data"));

    QMenu& menu = dialog.LanguageMenu();
    // The order follows the displayed names English, French, German, Latin script. Sorting by code
    // would put deu first.
    QCOMPARE(MenuLanguages(menu),
             QStringList({QStringLiteral("eng"), QStringLiteral("fra"), QStringLiteral("deu"),
                          QStringLiteral("script/Latin")}));
    QCOMPARE(MenuTexts(menu).first(), QStringLiteral("English (eng)"));
    // Exactly the languages in use are checked. They were passed as fra, eng, so their order has
    // no influence on the order of the menu.
    for (QAction* action : menu.actions()) {
        if (action->data().typeId() == QMetaType::QString)
            QCOMPARE(action->isChecked(),
                     action->data().toString() == u"fra" || action->data().toString() == u"eng");
    }
    QVERIFY(FindAction(menu, CScreenOCRDlg::IDM_LANGUAGES_INFO));
    // The submenu sits in the context menu before About.
    const auto entries = dialog.SystemMenu().actions();
    // indexOf returns -1 for an entry that is not there. The check below therefore also fails if
    // About is missing, since no valid index is smaller than -1.
    const qsizetype submenu = entries.indexOf(menu.menuAction());
    const qsizetype about =
        entries.indexOf(FindAction(dialog.SystemMenu(), CScreenOCRDlg::IDM_ABOUTBOX));
    QVERIFY(submenu >= 0 && submenu < about);
}

// Follows one choice through three clicks: eng becomes eng+fra, then fra, then nothing. After each
// click the settings file is read again, without closing the dialog.
void TestLanguages::checkingAndUncheckingWritesAtOnce()
{
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    dialog.SetReadingLanguages(
        {QStringLiteral("deu"), QStringLiteral("eng"), QStringLiteral("fra")},
        {QStringLiteral("eng")}, QString());
    // Starts listening only after SetReadingLanguages, so the count at the end covers the clicks
    // alone.
    QSignalSpy chosen(&dialog, &CScreenOCRDlg::ReadingLanguagesChosen);
    QMenu& menu = dialog.LanguageMenu();
    // Searches the menu anew on each call, so no action pointer is kept across a click. The cast
    // of nullptr gives both return statements the same type, which the lambda needs to deduce its
    // own.
    const auto action = [&](const char* language) {
        for (QAction* entry : menu.actions()) {
            if (entry->data() == QString::fromLatin1(language))
                return entry;
        }
        return static_cast<QAction*>(nullptr);
    };
    // Setting the languages from the program must not write them as if the user had chosen them.
    QCOMPARE(StoredText(fixture.SettingsPath(), "Languages"), QStringLiteral("<absent>"));

    action("fra")->trigger();
    QCOMPARE(StoredText(fixture.SettingsPath(), "Languages"), QStringLiteral("eng+fra"));
    QCOMPARE(chosen.last().at(0).toStringList(),
             QStringList({QStringLiteral("eng"), QStringLiteral("fra")}));

    action("eng")->trigger();
    QCOMPARE(StoredText(fixture.SettingsPath(), "Languages"), QStringLiteral("fra"));
    action("fra")->trigger();
    // Nothing left: stored empty, which means "by the desktop's language".
    QCOMPARE(StoredText(fixture.SettingsPath(), "Languages"), QString());
    QCOMPARE(chosen.last().at(0).toStringList(), QStringList());
    // One signal per click, including the one that empties the choice.
    QCOMPARE(chosen.size(), 3);
}

// The result is filled in by hand, so the text is tested without LD::Resolve. The hint has to name
// the missing language, its package and the language that is used meanwhile.
void TestLanguages::missingLanguageHintNamesThePackage()
{
    LD::SResolved resolved;
    resolved.inUse = {QStringLiteral("eng")};
    resolved.missing = {QStringLiteral("ita")};
    const QString hint = CScreenOCRApp::MissingLanguagesHint(resolved);
    QVERIFY2(hint.contains(QStringLiteral("tesseract-ocr-ita")), qPrintable(hint));
    QVERIFY2(hint.contains(QStringLiteral("Italian")) && hint.contains(QStringLiteral("English")),
             qPrintable(hint));

    // At start it takes the welcome hint's place.
    CDialogFixture fixture("[Settings]\nShowWelcome=0\n");
    CScreenOCRDlg& dialog = fixture.Create();
    dialog.SetStartHint(hint);
    // SetStartHint arms the timer; calling OnTimer directly shows the balloon without waiting for
    // it to run out. ShowWelcome is 0 in this fixture, so a hint from the program has to appear
    // even with the welcome hint switched off.
    QVERIFY(dialog.IsTimerActive(CScreenOCRDlg::TIMER_WELCOME_HINT));
    dialog.OnTimer(CScreenOCRDlg::TIMER_WELCOME_HINT);
    QCOMPARE(dialog.ToolTip()->Text(), hint);
}

// Supplies main() and runs the slots. The moc output is included below because the class with
// Q_OBJECT is declared in this source file.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
