#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

/// The language data files Tesseract reads ("eng.traineddata", "script/Latin.traineddata")
/// and the language sets made of them ("deu+eng").
namespace Ocr::LanguageData {

/// The folder Tesseract loads from: dataPath when given, else TESSDATA_PREFIX, else the
/// first of the usual installation folders that holds language data; empty when none.
QString Folder(const QString& dataPath = {});

/// The languages whose data is in the folder, by Tesseract's names, sorted; without the
/// orientation and equation data, which are no languages to read.
QStringList Installed(const QString& folder);

/// "deu+eng" -> {"deu", "eng"}; blanks and empty parts go.
QStringList Split(const QString& languages);
QString Join(const QStringList& languages);

/// True for a name Tesseract could mean: letters, digits and "_", or "script/" and those.
/// Anything else (a path, "..", blanks) never reaches the engine.
bool IsValidName(const QString& language);

/// The Debian package that brings a language: "tesseract-ocr-chi-sim" for "chi_sim",
/// "tesseract-ocr-script-latn" for "script/Latin".
QString PackageOf(const QString& language);

/// The set read when the user has chosen none: German desktops read German and English;
/// a desktop language whose data is installed is read with English; else English.
QString DefaultFor(const QLocale& desktop, const QStringList& installed);

/// The set to read from a stored choice: what of it is installed (in its order), else what
/// of the default is installed (English at least); missing names the chosen or default
/// languages whose data is not there. Without a list of
/// installed languages (no data folder found) the stored choice is taken as it is.
struct SResolved
{
    QStringList inUse;
    QStringList missing;
    /// Chosen or default languages whose data is there but does not load.
    QStringList damaged;
};
SResolved Resolve(const QString& stored, const QStringList& installed, const QLocale& desktop);
/// Resolve, with the languages that damagedOf finds damaged (of those it is given) taken as
/// not installed: the choice falls back as for missing data, and they are named in damaged.
/// inUse is empty when nothing left can be read.
SResolved Resolve(const QString& stored, const QStringList& installed, const QLocale& desktop,
                  const std::function<QStringList(const QStringList&)>& damagedOf);

/// Tesseract's name for the language of a locale ("fra", "chi_sim"); empty when unknown.
QString CodeOf(const QLocale& locale);

/// The name of a language in English ("German", "Chinese (Simplified)", "Latin script");
/// the code itself for one Qt does not know. The interface translates it.
QString EnglishName(const QString& language);

} // namespace Ocr::LanguageData
