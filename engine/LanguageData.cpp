#include "engine/LanguageData.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace Ocr::LanguageData {

namespace {

// Installed cuts this many characters off each file name, so it must stay in step with the
// "*.traineddata" filters.
const QString kSuffix = QStringLiteral(".traineddata");

// Looks only at the folder itself, so one with data solely in its script subfolder counts as
// holding none. The empty path is refused first because QDir would take it for the current
// directory.
bool HoldsData(const QString& folder)
{
    return !folder.isEmpty() &&
           !QDir(folder).entryList({QStringLiteral("*.traineddata")}, QDir::Files).isEmpty();
}

struct SVariant
{
    // Includes the underscore, so chopping it off chi_sim leaves the bare code chi.
    const char* suffix;
    const char* name;
};

// Tesseract's own variants of a language, as the part after the language code.
constexpr SVariant kVariants[] = {
    {"_sim", "Simplified"}, {"_tra", "Traditional"}, {"_vert", "vertical"}, {"_cyrl", "Cyrillic"},
    {"_latn", "Latin"},     {"_latf", "Fraktur"},    {"_old", "old"},
};

// Codes that Qt's ISO 639 table does not give the name Tesseract means.
struct SSpecial
{
    const char* code;
    const char* name;
};
// Looked up after the variant suffixes are gone, so the one entry chi serves chi_sim, chi_tra and
// chi_sim_vert.
constexpr SSpecial kSpecials[] = {
    {"chi", "Chinese"},       {"enm", "Middle English"}, {"frm", "Middle French"},
    {"grc", "Ancient Greek"}, {"frk", "Fraktur"},        {"kmr", "Kurmanji"},
    {"equ", "Equations"},     {"osd", "Orientation"},    {"nor", "Norwegian"},
};

} // namespace

// A given path wins and comes back unchecked, even if it holds no data. Empty when no place is
// found, which Installed answers with an empty list.
QString Folder(const QString& dataPath)
{
    if (!dataPath.isEmpty())
        return dataPath;
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (!prefix.isEmpty()) {
        // Tesseract 5 takes the folder itself; older set-ups name its parent.
        if (HoldsData(prefix))
            return QDir::cleanPath(prefix);
        if (HoldsData(prefix + QStringLiteral("/tessdata")))
            return QDir::cleanPath(prefix + QStringLiteral("/tessdata"));
        // A prefix that is set wins even without data in either place; the system folders below
        // count only when it is unset or empty.
        return QDir::cleanPath(prefix);
    }
    // The first folder with data is taken, so the order decides between versions installed side by
    // side.
    for (const char* folder :
         {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata",
          "/usr/share/tessdata", "/usr/local/share/tessdata"}) {
        if (HoldsData(QString::fromLatin1(folder)))
            return QString::fromLatin1(folder);
    }
    return {};
}

QStringList Installed(const QString& folder)
{
    QStringList languages;
    if (folder.isEmpty())
        return languages;
    const auto add = [&](const QDir& dir, const QString& prefix) {
        const QStringList files =
            dir.entryList({QStringLiteral("*.traineddata")}, QDir::Files | QDir::Readable);
        for (const QString& file : files) {
            const QString name = prefix + file.chopped(kSuffix.size());
            // Orientation and equation data are no languages to read text in. Names that Resolve
            // would drop as invalid are not offered either.
            if (name != u"osd" && name != u"equ" && IsValidName(name))
                languages.append(name);
        }
    };
    add(QDir(folder), QString());
    add(QDir(folder + QStringLiteral("/script")), QStringLiteral("script/"));
    languages.sort();
    return languages;
}

// Keeps the order of first mention and drops blanks and repeats: "eng + deu++eng" gives eng, deu.
// Names are not validated here.
QStringList Split(const QString& languages)
{
    QStringList parts;
    for (const QString& part : languages.split(u'+')) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !parts.contains(name))
            parts.append(name);
    }
    return parts;
}

QString Join(const QStringList& languages)
{
    return languages.join(u'+');
}

bool IsValidName(const QString& language)
{
    // Allows no dot, and no slash but the one after "script/": script/HanS_vert passes, ../eng
    // does not. The limit of 40 leaves out that prefix.
    static const QRegularExpression valid(QStringLiteral("^(script/)?[A-Za-z0-9_]{1,40}$"));
    return valid.match(language).hasMatch();
}

QString PackageOf(const QString& language)
{
    if (language.startsWith(QStringLiteral("script/"))) {
        // Debian names the script packages by the script's ISO 15924 code.
        static const QHash<QString, QString> iso = {
            {QStringLiteral("Arabic"), QStringLiteral("arab")},
            {QStringLiteral("Armenian"), QStringLiteral("armn")},
            {QStringLiteral("Bengali"), QStringLiteral("beng")},
            {QStringLiteral("Canadian_Aboriginal"), QStringLiteral("cans")},
            {QStringLiteral("Cherokee"), QStringLiteral("cher")},
            {QStringLiteral("Cyrillic"), QStringLiteral("cyrl")},
            {QStringLiteral("Devanagari"), QStringLiteral("deva")},
            {QStringLiteral("Ethiopic"), QStringLiteral("ethi")},
            {QStringLiteral("Fraktur"), QStringLiteral("frak")},
            {QStringLiteral("Georgian"), QStringLiteral("geor")},
            {QStringLiteral("Greek"), QStringLiteral("grek")},
            {QStringLiteral("Gujarati"), QStringLiteral("gujr")},
            {QStringLiteral("Gurmukhi"), QStringLiteral("guru")},
            {QStringLiteral("HanS"), QStringLiteral("hans")},
            {QStringLiteral("HanT"), QStringLiteral("hant")},
            {QStringLiteral("Hangul"), QStringLiteral("hang")},
            {QStringLiteral("Hebrew"), QStringLiteral("hebr")},
            {QStringLiteral("Japanese"), QStringLiteral("jpan")},
            {QStringLiteral("Kannada"), QStringLiteral("knda")},
            {QStringLiteral("Khmer"), QStringLiteral("khmr")},
            {QStringLiteral("Lao"), QStringLiteral("laoo")},
            {QStringLiteral("Latin"), QStringLiteral("latn")},
            {QStringLiteral("Malayalam"), QStringLiteral("mlym")},
            {QStringLiteral("Myanmar"), QStringLiteral("mymr")},
            {QStringLiteral("Oriya"), QStringLiteral("orya")},
            {QStringLiteral("Sinhala"), QStringLiteral("sinh")},
            {QStringLiteral("Syriac"), QStringLiteral("syrc")},
            {QStringLiteral("Tamil"), QStringLiteral("taml")},
            {QStringLiteral("Telugu"), QStringLiteral("telu")},
            {QStringLiteral("Thaana"), QStringLiteral("thaa")},
            {QStringLiteral("Thai"), QStringLiteral("thai")},
            {QStringLiteral("Tibetan"), QStringLiteral("tibt")},
            {QStringLiteral("Vietnamese"), QStringLiteral("viet")},
        };
        // 7 is the length of "script/", and the 5 below that of "_vert", which must go before the
        // lookup because the table knows only bare scripts: script/HanS_vert ends as
        // tesseract-ocr-script-hans-vert.
        QString script = language.mid(7);
        const bool vertical = script.endsWith(QStringLiteral("_vert"));
        if (vertical)
            script.chop(5);
        QString name =
            QStringLiteral("tesseract-ocr-script-") + iso.value(script, script.toLower());
        if (vertical)
            name += QStringLiteral("-vert");
        return name;
    }
    // Debian package names allow neither capitals nor underscores: chi_sim becomes
    // tesseract-ocr-chi-sim.
    return QStringLiteral("tesseract-ocr-") + language.toLower().replace(u'_', u'-');
}

QString CodeOf(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::C:
    case QLocale::AnyLanguage:
        return {};
    case QLocale::Chinese: {
        // Either the script or one of the territories is enough; any other Chinese locale gets the
        // simplified data.
        const bool traditional = locale.script() == QLocale::TraditionalHanScript ||
                                 locale.territory() == QLocale::Taiwan ||
                                 locale.territory() == QLocale::HongKong ||
                                 locale.territory() == QLocale::Macao;
        return traditional ? QStringLiteral("chi_tra") : QStringLiteral("chi_sim");
    }
    // Qt tells the two written forms apart, Tesseract has one set of data for both.
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk:
        return QStringLiteral("nor");
    case QLocale::Malay:
        return QStringLiteral("msa");
    case QLocale::Persian:
        return QStringLiteral("fas");
    case QLocale::Serbian:
        return locale.script() == QLocale::LatinScript ? QStringLiteral("srp_latn")
                                                       : QStringLiteral("srp");
    default:
        break;
    }
    // Tesseract names languages by ISO 639-2/T (deu, fra, ces), as Qt gives them.
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T);
}

QString DefaultFor(const QLocale& desktop, const QStringList& installed)
{
    const QString english = QStringLiteral("eng");
    // Returned without a look at installed, so Resolve can report deu as missing. Any other
    // language is added only when its data is there: a French desktop without fra gets plain eng.
    if (desktop.language() == QLocale::German)
        return QStringLiteral("deu+eng");
    const QString own = CodeOf(desktop);
    if (!own.isEmpty() && own != english && installed.contains(own))
        return own + u'+' + english;
    return english;
}

// An empty installed list means nothing is known, and every valid name is accepted. Otherwise
// "deu+fra" with deu and eng installed gives deu in use and fra missing. Invalid names appear in
// neither list.
SResolved Resolve(const QString& stored, const QStringList& installed, const QLocale& desktop)
{
    SResolved result;
    for (const QString& language : Split(stored)) {
        if (!IsValidName(language))
            continue;
        if (installed.isEmpty() || installed.contains(language))
            result.inUse.append(language);
        else
            result.missing.append(language);
    }
    if (result.inUse.isEmpty()) {
        // The default too reads only what is there: Tesseract would start with part of a set
        // and read German text as English without a word.
        for (const QString& language : Split(DefaultFor(desktop, installed))) {
            // With "fra" stored, only eng installed and a German desktop, eng comes into use and
            // missing holds fra, then deu. The check below keeps a stored name from being listed
            // twice.
            if (installed.isEmpty() || installed.contains(language))
                result.inUse.append(language);
            else if (!result.missing.contains(language))
                result.missing.append(language);
        }
    }
    // Keeps inUse from ever being empty. Every default contains eng, so when this applies eng
    // stands in missing as well.
    if (result.inUse.isEmpty())
        result.inUse = {QStringLiteral("eng")};
    return result;
}

SResolved Resolve(const QString& stored, const QStringList& installed, const QLocale& desktop,
                  const std::function<QStringList(const QStringList&)>& damagedOf)
{
    QStringList usable = installed, damaged;
    SResolved result = Resolve(stored, usable, desktop);
    // Each round takes out what failed and falls back further: deu+eng with deu damaged
    // reads eng; eng damaged too leaves nothing.
    for (;;) {
        QStringList found;
        for (const QString& language : damagedOf(result.inUse)) {
            if (!damaged.contains(language))
                found.append(language);
        }
        if (found.isEmpty())
            break;
        damaged += found;
        for (const QString& language : std::as_const(found))
            usable.removeAll(language);
        // An empty list would mean "no folder known" to Resolve.
        if (usable.isEmpty())
            break;
        result = Resolve(stored, usable, desktop);
    }
    for (const QString& language : std::as_const(damaged)) {
        result.inUse.removeAll(language);
        result.missing.removeAll(language);
    }
    result.damaged = damaged;
    return result;
}

QString EnglishName(const QString& language)
{
    if (language.startsWith(QStringLiteral("script/"))) {
        QString script = language.mid(7);
        const bool vertical = script.endsWith(QStringLiteral("_vert"));
        if (vertical)
            script.chop(5);
        if (script == u"HanS")
            script = QStringLiteral("Simplified Han");
        else if (script == u"HanT")
            script = QStringLiteral("Traditional Han");
        script.replace(u'_', u' ');
        return vertical ? QStringLiteral("%1 script (vertical)").arg(script)
                        : QStringLiteral("%1 script").arg(script);
    }

    QString base = language;
    QStringList variants;
    // Suffixes stack, and their order in the name need not be the table's, so passes repeat until
    // one finds nothing. chi_sim_vert loses _vert in the first and _sim in the second, giving
    // "Chinese (Simplified, vertical)".
    for (bool found = true; found;) {
        found = false;
        for (const SVariant& variant : kVariants) {
            const QString suffix = QString::fromLatin1(variant.suffix);
            // The size check keeps a name that is nothing but a suffix from becoming empty.
            if (base.endsWith(suffix) && base.size() > suffix.size()) {
                base.chop(suffix.size());
                variants.prepend(QString::fromLatin1(variant.name));
                found = true;
            }
        }
    }
    QString name;
    for (const SSpecial& special : kSpecials) {
        if (base == QLatin1String(special.code))
            name = QString::fromLatin1(special.name);
    }
    if (name.isEmpty()) {
        const QLocale::Language qtLanguage = QLocale::codeToLanguage(base, QLocale::ISO639Part2);
        // A code Qt does not know is shown whole, with its suffixes, rather than as a
        // half-translated name.
        if (qtLanguage == QLocale::AnyLanguage || qtLanguage == QLocale::C)
            return language;
        name = QLocale::languageToString(qtLanguage);
    }
    return variants.isEmpty()
               ? name
               : QStringLiteral("%1 (%2)").arg(name, variants.join(QStringLiteral(", ")));
}

} // namespace Ocr::LanguageData
