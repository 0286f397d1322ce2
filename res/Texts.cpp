/*
 * Holds the program's English source texts in constant tables and hands them out by id, translated
 * into the language in use. A lookup finds the row for an id, then asks Qt for its translation
 * under the context of that table; where there is none, Qt gives back the English text itself. The
 * tables never change, so the only state is the translator installed in the application object. It
 * has to be installed before texts are fetched, because a string already handed out stays as it
 * was. An id without a row gives an empty string, not an error.
 */
#include "res/Texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <array>

namespace Res {
namespace {

// One row of kStrings or kMenu. The text points to a string literal, which lives as long as the
// program, so nothing is owned or freed and the tables can be constexpr. The wording is also the
// key by which Qt finds the translation: if a single letter changes here, the English text is
// shown until the translation file has the new wording too.
struct Entry
{
    // Has to be unique within its table. Find stops at the first row with the id, so a second one
    // would never be shown, though AllTexts would still list it.
    int id;
    const char* text;
};

// The English texts are the source texts; German lives in quillion_de.ts.
constexpr std::array kStrings{
    Entry{IDS_ABOUTBOX, QT_TRANSLATE_NOOP("StringTable", "&About Quillion...")},
    Entry{IDP_OCR_FAILED,
          QT_TRANSLATE_NOOP("StringTable", "The OCR operation failed! Probably "
                                           "there is no text in the selected area!")},
    Entry{IDP_IMAGE_LIBRARY_FAILED,
          QT_TRANSLATE_NOOP("StringTable", "The image library could not be initialized!")},
    Entry{IDS_SHOW_DIALOG, QT_TRANSLATE_NOOP("StringTable", "&Show Dialog after Scan")},
    Entry{IDS_PROCESSING, QT_TRANSLATE_NOOP("StringTable", "Processing...")},
    Entry{IDP_ENGINE_MISSING,
          QT_TRANSLATE_NOOP("StringTable",
                            "Quillion requires a complete installation of the Tesseract OCR "
                            "engine!\nPlease install the packages tesseract-ocr-eng and "
                            "tesseract-ocr-deu.")},
    Entry{IDS_WELCOME_HINT,
          QT_TRANSLATE_NOOP("StringTable", "Press the select button and drag the mouse over "
                                           "the screen area to convert into text...")},
    Entry{IDS_TEXT_COPIED,
          QT_TRANSLATE_NOOP("StringTable", "The text has been copied to the clipboard")},
    Entry{IDS_SHOW_WELCOME, QT_TRANSLATE_NOOP("StringTable", "Show &welcome hint")},
    Entry{IDS_NO_TEXT_FOUND,
          QT_TRANSLATE_NOOP("StringTable", "No text was found in the selected area.")},
    Entry{IDS_TEMP_FOLDER_FAILED,
          QT_TRANSLATE_NOOP("StringTable",
                            "The temporary file could not be created in the folder\n%1\n%2")},
    Entry{IDS_APP_NAME, QT_TRANSLATE_NOOP("StringTable", "Quillion")},
    Entry{IDS_CMD_DESCRIPTION,
          QT_TRANSLATE_NOOP("StringTable",
                            "Turns a piece of the screen into text on the clipboard. "
                            "With a source option the scan starts at once, in the "
                            "running Quillion when there is one.")},
    Entry{IDS_CMD_USAGE, QT_TRANSLATE_NOOP("StringTable", "Usage: %1 [options]")},
    Entry{IDS_CMD_OPTIONS, QT_TRANSLATE_NOOP("StringTable", "Options:")},
    Entry{IDS_CMD_REGION,
          QT_TRANSLATE_NOOP("StringTable", "Select a region of the screen and read it.")},
    Entry{IDS_CMD_WINDOW, QT_TRANSLATE_NOOP("StringTable", "Read the foreground window.")},
    Entry{IDS_CMD_CLIPBOARD,
          QT_TRANSLATE_NOOP("StringTable", "Read the picture on the clipboard.")},
    Entry{IDS_CMD_PRINT,
          QT_TRANSLATE_NOOP("StringTable", "Wait until the scan has ended and also write its text "
                                           "to standard output.")},
    Entry{IDS_CMD_HELP, QT_TRANSLATE_NOOP("StringTable", "Show this help and exit.")},
    Entry{IDS_CMD_VERSION, QT_TRANSLATE_NOOP("StringTable", "Show the version and exit.")},
    Entry{IDS_CMD_UNKNOWN_OPTION, QT_TRANSLATE_NOOP("StringTable", "Unknown option: %1")},
    Entry{
        IDS_CMD_ONE_SOURCE,
        QT_TRANSLATE_NOOP("StringTable", "Choose only one of --region, --window and --clipboard.")},
    Entry{IDS_CMD_PRINT_NEEDS_SOURCE,
          QT_TRANSLATE_NOOP("StringTable", "--print needs --region, --window or --clipboard.")},
    Entry{IDS_CMD_UNEXPECTED_ARGUMENT, QT_TRANSLATE_NOOP("StringTable", "Unexpected argument: %1")},
    Entry{IDS_CMD_BUSY,
          QT_TRANSLATE_NOOP("StringTable", "Quillion is busy with a scan or a dialog. Try again "
                                           "when it has finished.")},
    Entry{IDS_CMD_NO_ANSWER,
          QT_TRANSLATE_NOOP("StringTable", "The running Quillion does not answer.")},
    Entry{IDS_CMD_ENDED_EARLY,
          QT_TRANSLATE_NOOP("StringTable",
                            "The running Quillion ended before the scan was finished.")},
    Entry{IDS_PORTAL_MISSING,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "The screen cannot be read: this desktop offers no screenshot portal "
              "(org.freedesktop.portal.Screenshot).\nPlease install the package "
              "xdg-desktop-portal together with the one for your desktop: "
              "xdg-desktop-portal-gnome (GNOME), xdg-desktop-portal-kde (KDE Plasma) or "
              "xdg-desktop-portal-wlr (sway and other wlroots desktops).")},
    Entry{IDS_PORTAL_REFUSED,
          QT_TRANSLATE_NOOP("StringTable", "The desktop did not hand over a picture of the screen: "
                                           "the request was refused or cancelled.")},
    Entry{IDS_PORTAL_TIMEOUT,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "The desktop did not hand over a picture of the screen in time. It may "
              "be waiting for your permission: allow Quillion to take screenshots when "
              "the desktop asks (on GNOME: \"Allow Applications to Take Screenshots?\"), "
              "then try again. The README's Wayland section shows how to grant it once "
              "for good.")},
    Entry{IDS_PORTAL_UNREADABLE,
          QT_TRANSLATE_NOOP("StringTable", "The picture of the screen could not be read:\n%1")},
    Entry{IDS_PORTAL_NOT_A_PICTURE, QT_TRANSLATE_NOOP("StringTable", "The file holds no picture.")},
    Entry{IDS_READING_LANGUAGE, QT_TRANSLATE_NOOP("StringTable", "Reading &Language")},
    Entry{IDS_INSTALLED_LANGUAGES, QT_TRANSLATE_NOOP("StringTable", "&Installed languages...")},
    Entry{IDS_LANGUAGES_EXPLAINED,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "Quillion reads the languages whose data is installed in the folder\n%1\n\n"
              "Several languages can be chosen at once; they are read together.\n\n"
              "Further languages come with the package tesseract-ocr-<code>, for "
              "example:\nsudo apt install tesseract-ocr-fra")},
    Entry{IDS_LANGUAGE_MISSING,
          QT_TRANSLATE_NOOP("StringTable",
                            "The language data for %1 is not installed; Quillion reads "
                            "%2 instead. Install the package %3 to read it.")},
    Entry{IDS_LANGUAGE_DAMAGED,
          QT_TRANSLATE_NOOP("StringTable",
                            "The language data file %1 is damaged and cannot be loaded; "
                            "Quillion reads %2 instead. Reinstall the package %3 to read it.")},
    Entry{IDS_LANGUAGE_DAMAGED_START,
          QT_TRANSLATE_NOOP("StringTable",
                            "The language data file %1 is damaged and cannot be loaded, so "
                            "Quillion cannot read text.\nReinstall the package %2:\nsudo apt "
                            "install --reinstall %2")},
    Entry{IDS_NO_LANGUAGE_FOLDER,
          QT_TRANSLATE_NOOP("StringTable", "(no folder with language data was found)")},
    Entry{IDS_LINE_BREAKS, QT_TRANSLATE_NOOP("StringTable", "Line &Breaks")},
    Entry{IDS_LINE_BREAKS_KEEP, QT_TRANSLATE_NOOP("StringTable", "&Keep as on the Screen")},
    Entry{IDS_LINE_BREAKS_PARAGRAPHS,
          QT_TRANSLATE_NOOP("StringTable", "Join the Lines of &Paragraphs")},
    Entry{IDS_LINE_BREAKS_SINGLE, QT_TRANSLATE_NOOP("StringTable", "All on &One Line")},
    Entry{
        IDS_CODE_COPIED,
        QT_TRANSLATE_NOOP("StringTable", "The QR code's content has been copied to the clipboard")},
    Entry{IDS_PICTURE_TOO_LARGE,
          QT_TRANSLATE_NOOP("StringTable", "The picture in the clipboard is too large to be read "
                                           "(%1 x %2 pixels). Quillion reads pictures of up to %3 "
                                           "million pixels; please copy a smaller part of it.")},
    Entry{IDS_TEMP_WRITE_FAILED,
          QT_TRANSLATE_NOOP("StringTable", "The picture could not be written to the temporary "
                                           "folder\n%1\n%2")},
    Entry{IDS_ENGINE_SEARCHED,
          QT_TRANSLATE_NOOP("StringTable", "The language data for %1 was looked for in\n%2")},
    Entry{IDS_SETTINGS_NOT_STORED,
          QT_TRANSLATE_NOOP("StringTable", "The setting could not be saved: the file %1 cannot be "
                                           "written. It applies until Quillion ends.")},
    Entry{
        IDS_SETTINGS_LOCKED,
        QT_TRANSLATE_NOOP("StringTable",
                          "The settings could not be saved: their lock file %1 stays taken, by "
                          "another program or left behind. Remove it if no Quillion is running.")},
    Entry{IDS_CLIPBOARD_UNREADABLE,
          QT_TRANSLATE_NOOP("StringTable", "The clipboard holds no readable picture: its picture "
                                           "of the type %1 is damaged or of a kind Quillion "
                                           "cannot read.")},
    Entry{IDS_OUT_OF_MEMORY, QT_TRANSLATE_NOOP("StringTable", "Out of memory.")},
    Entry{IDS_CLIPBOARD_REFUSED,
          QT_TRANSLATE_NOOP("StringTable", "The text could not be put on the clipboard.")},
    Entry{IDS_TEMP_REMOVE_FAILED,
          QT_TRANSLATE_NOOP("StringTable", "The temporary file could not be removed\n%1\n%2")},
    Entry{IDS_KEEP_IN_TRAY, QT_TRANSLATE_NOOP("StringTable", "Keep in Tra&y")},
    Entry{IDS_START_AT_LOGIN, QT_TRANSLATE_NOOP("StringTable", "Start at Lo&gin")},
    Entry{IDS_KEYBOARD_SHORTCUT, QT_TRANSLATE_NOOP("StringTable", "&Keyboard Shortcut...")},
    Entry{IDS_SHOW_QUILLION, QT_TRANSLATE_NOOP("StringTable", "Sho&w Quillion")},
    Entry{IDS_QUIT, QT_TRANSLATE_NOOP("StringTable", "&Quit")},
    Entry{IDS_NO_TRAY,
          QT_TRANSLATE_NOOP("StringTable",
                            "This desktop has no tray to keep Quillion in (GNOME needs the "
                            "AppIndicator extension for one), so Quillion keeps its window.")},
    Entry{IDS_AUTOSTART_FAILED,
          QT_TRANSLATE_NOOP("StringTable", "The start at login could not be changed:\n%1")},
    Entry{IDS_SHORTCUT_CAPTION, QT_TRANSLATE_NOOP("StringTable", "Keyboard Shortcut")},
    Entry{IDS_SHORTCUT_PROMPT,
          QT_TRANSLATE_NOOP("StringTable",
                            "Press the keys that start Select Region from anywhere.\nEsc cancels, "
                            "Backspace removes the shortcut.")},
    Entry{IDS_SHORTCUT_CURRENT, QT_TRANSLATE_NOOP("StringTable", "Shortcut now: %1")},
    Entry{IDS_SHORTCUT_NONE, QT_TRANSLATE_NOOP("StringTable", "none")},
    Entry{IDS_SHORTCUT_WAITING, QT_TRANSLATE_NOOP("StringTable", "Setting %1 up...")},
    Entry{IDS_SHORTCUT_TAKEN,
          QT_TRANSLATE_NOOP("StringTable",
                            "%1 is held by another program. Please press other keys.")},
    Entry{IDS_SHORTCUT_NOT_OFFERED,
          QT_TRANSLATE_NOOP("StringTable", "This desktop binds shortcuts in its own settings. Give "
                                           "a key there to the command\nquillion --region")},
    Entry{IDS_SHORTCUT_INVALID,
          QT_TRANSLATE_NOOP("StringTable",
                            "%1 cannot be a shortcut: please add Ctrl, Alt or Super.")},
    Entry{IDS_SHORTCUT_LOST,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "The keyboard shortcut %1 is held by another program now; Quillion cannot take it.")},
    Entry{IDS_CMD_TRAY,
          QT_TRANSLATE_NOOP("StringTable", "Start with the dialog hidden in the tray.")},
    Entry{IDS_FILE_MISSING, QT_TRANSLATE_NOOP("StringTable", "There is no such file.")},
    Entry{IDS_FILE_FOLDER, QT_TRANSLATE_NOOP("StringTable", "It is a folder, not a file.")},
    Entry{IDS_FILE_UNREADABLE, QT_TRANSLATE_NOOP("StringTable", "It cannot be read: %1")},
    Entry{IDS_FILE_NOT_A_PICTURE,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "It is neither a picture (PNG, JPEG, TIFF, WebP, BMP, GIF, PNM) nor a PDF file.")},
    Entry{IDS_FILE_DAMAGED,
          QT_TRANSLATE_NOOP("StringTable", "It is damaged and cannot be decoded. %1")},
    Entry{IDS_FILE_TOO_LARGE,
          QT_TRANSLATE_NOOP("StringTable", "The page is too large to be read (%1 x %2 pixels). "
                                           "Quillion reads pages of up to %3 million pixels.")},
    Entry{IDS_FILE_ENCRYPTED,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "The PDF file is encrypted; Quillion cannot open it without its password.")},
    Entry{IDS_FILE_TOO_MANY_BYTES,
          QT_TRANSLATE_NOOP("StringTable", "The file is larger than %1 MB.")},
    Entry{IDS_FILE_NOT_A_FILE,
          QT_TRANSLATE_NOOP("StringTable", "It is not a file but a device or a socket.")},
    Entry{IDS_FILE_PDF_UNREADABLE,
          QT_TRANSLATE_NOOP("StringTable", "(poppler cannot read it as a PDF)")},
    Entry{IDS_FILE_READ_FAILED, QT_TRANSLATE_NOOP("StringTable", "The page could not be read: %1")},
    Entry{IDS_CMD_FILE,
          QT_TRANSLATE_NOOP("StringTable",
                            "Read the text of picture files and PDF pages (\"-\": a picture on "
                            "standard input) and write it to standard output; needs no display.")},
    Entry{
        IDS_CMD_FORMAT,
        QT_TRANSLATE_NOOP("StringTable",
                          "With --file or --print: text (the default), tsv (one row per word with "
                          "its box) or json (pages, lines, words and codes with their boxes).")},
    Entry{IDS_CMD_LANG,
          QT_TRANSLATE_NOOP("StringTable", "With --file: the reading languages, as Tesseract names "
                                           "them (deu+eng), in place of the settings' ones.")},
    Entry{IDS_CMD_LINE_BREAKS,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "With --file: keep, paragraphs or single, in place of the settings' line breaks.")},
    Entry{IDS_CMD_BAD_FORMAT,
          QT_TRANSLATE_NOOP("StringTable", "Unknown format \"%1\": use text, tsv or json.")},
    Entry{IDS_CMD_BAD_LINE_BREAKS,
          QT_TRANSLATE_NOOP("StringTable",
                            "Unknown line breaks \"%1\": use keep, paragraphs or single.")},
    Entry{IDS_CMD_FILE_OPTION_ONLY, QT_TRANSLATE_NOOP("StringTable", "%1 goes with --file.")},
    Entry{IDS_CMD_FORMAT_NEEDS,
          QT_TRANSLATE_NOOP("StringTable", "--format goes with --file or --print.")},
    Entry{IDS_CMD_FILE_ALONE,
          QT_TRANSLATE_NOOP("StringTable",
                            "--file reads files only; it goes with no source and no --print.")},
    Entry{IDS_CMD_LANG_MISSING,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "No language data for \"%1\" is installed (Debian's package %2); installed: %3.")},
    Entry{IDS_CMD_FILE_EXIT_CODES,
          QT_TRANSLATE_NOOP("StringTable",
                            "Exit status with --file: 0 when every file gave text, 1 when some "
                            "gave none, 2 on wrong usage or when a file could not be read.")},
    Entry{IDS_CMD_FILE_PROGRESS, QT_TRANSLATE_NOOP("StringTable", "%1 of %2 pages read")},
    Entry{IDS_CMD_FILE_DONE, QT_TRANSLATE_NOOP("StringTable", "%1 of %2 pages read (%3)")},
    Entry{IDS_CMD_ENGINE_FAILED,
          QT_TRANSLATE_NOOP(
              "StringTable",
              "The Tesseract OCR engine cannot load the languages %1 (data folder: %2).")},
    Entry{IDS_CMD_FILE_NEEDS_PATH,
          QT_TRANSLATE_NOOP("StringTable",
                            "--file needs at least one file (\"-\" for standard input).")},
    Entry{IDS_RECENT_TEXTS, QT_TRANSLATE_NOOP("StringTable", "Recent &Texts")},
    Entry{IDS_RECENT_KEEP, QT_TRANSLATE_NOOP("StringTable", "&Keep Recent Texts")},
    Entry{IDS_RECENT_CLEAR, QT_TRANSLATE_NOOP("StringTable", "&Clear Recent Texts")},
    Entry{IDS_RECENT_NONE, QT_TRANSLATE_NOOP("StringTable", "(no texts read yet)")},
    Entry{IDS_RECENT_NOT_STORED,
          QT_TRANSLATE_NOOP("StringTable", "The recent texts could not be stored in\n%1\n%2")},
    Entry{IDS_DROPPED_TOO_LARGE,
          QT_TRANSLATE_NOOP("StringTable",
                            "The dropped picture is too large to be read (%1 x %2 pixels). "
                            "Quillion reads pictures of up to %3 million pixels.")},
    Entry{IDS_DROPPED_UNREADABLE,
          QT_TRANSLATE_NOOP("StringTable", "The dropped file cannot be read:\n%1\n%2")},
    Entry{IDS_CMD_WRITE_FAILED,
          QT_TRANSLATE_NOOP("StringTable", "The text could not be written to standard "
                                           "output: %1")},
    Entry{IDS_CMD_EXIT_CODES,
          QT_TRANSLATE_NOOP("StringTable", "Exit status with --print: 0 when text was delivered, 1 "
                                           "when none was found or the selection was cancelled, 2 "
                                           "on wrong usage or when the text could not be "
                                           "written.")},
};

// One text of a dialog, keyed by two ids because control ids repeat between dialogs: IDOK reads
// "OK" in IDD_ABOUTBOX, "Select Region..." in IDD_SCREENOCR_DIALOG and "Copy" in IDD_SCANRESULT.
// The row has no member called id, so Find cannot search this table and DialogText has a loop of
// its own.
struct ControlEntry
{
    int dialog;
    int control;
    // English source text and translation key in one, as in Entry; it is never null in the rows
    // below, so DialogText can pass it on unchecked.
    const char* text;
};

// QT_TRANSLATE_NOOP leaves the literal as it is and only marks it for Qt's lupdate tool, under the
// context named first. That context has to be the one DialogText passes to translate(), or the
// translation is not found. The array takes its length from its rows, so a new row needs no count
// changed. The %1 of IDC_STATIC_VERSION comes out of DialogText unfilled; the caller puts the
// version in.
constexpr std::array kControls{
    ControlEntry{IDD_ABOUTBOX, IDC_CAPTION, QT_TRANSLATE_NOOP("Dialog", "About Quillion")},
    ControlEntry{IDD_ABOUTBOX, IDOK, QT_TRANSLATE_NOOP("Dialog", "OK")},
    ControlEntry{IDD_ABOUTBOX, IDC_STATIC_VERSION,
                 QT_TRANSLATE_NOOP("Dialog", "Quillion  Version %1")},
    ControlEntry{IDD_ABOUTBOX, IDC_STATIC_RIGHTS,
                 QT_TRANSLATE_NOOP("Dialog", "Copyright © 2026 Brantwick")},
    ControlEntry{IDD_ABOUTBOX, IDC_STATIC_ENGINE,
                 QT_TRANSLATE_NOOP("Dialog", "Quillion uses the Tesseract OCR engine! Tesseract is "
                                             "free software under the Apache License 2.0.")},
    ControlEntry{IDD_SCREENOCR_DIALOG, IDC_CAPTION, QT_TRANSLATE_NOOP("Dialog", "Screen Scan")},
    ControlEntry{IDD_SCREENOCR_DIALOG, IDOK, QT_TRANSLATE_NOOP("Dialog", "Select Region...")},
    ControlEntry{IDD_SCANRESULT, IDC_CAPTION, QT_TRANSLATE_NOOP("Dialog", "Screen Scan Result")},
    ControlEntry{IDD_SCANRESULT, IDOK, QT_TRANSLATE_NOOP("Dialog", "Copy")},
    ControlEntry{IDD_SCANRESULT, IDCANCEL, QT_TRANSLATE_NOOP("Dialog", "Close")},
};

// The "&" stands before the letter that becomes the access key. S, F and C differ, so each key
// picks exactly one of these three commands; a new row should keep to that. The context "Menu" is
// separate from "StringTable", so the same English wording could be translated differently in the
// two places.
constexpr std::array kMenu{
    Entry{ID_SOURCE_REGION, QT_TRANSLATE_NOOP("Menu", "&Select Region...")},
    Entry{ID_SOURCE_FOREGROUND, QT_TRANSLATE_NOOP("Menu", "&Foreground Window")},
    Entry{ID_SOURCE_CLIPBOARD, QT_TRANSLATE_NOOP("Menu", "Picture in &Clipboard")},
};

// A template because the length of a std::array is part of its type, which makes kStrings and
// kMenu two different types. It works for a table whose rows have an id and a text. The result is
// the table's own literal, still untranslated, and must not be freed.
template <typename Table> const char* Find(const Table& table, int id)
{
    // The rows are tried from first to last, so they need no sorting and a new one can go anywhere
    // in its table.
    for (const auto& entry : table) {
        if (entry.id == id)
            return entry.text;
    }
    // Null means that the table has no such id. It is kept apart from a text here and becomes an
    // empty string in Translate.
    return nullptr;
}

// The context has to match the one the text was marked with in its table, since Qt looks a
// translation up by context and source text together. Nothing is cached: each call asks Qt again,
// so the result follows the translators installed at that moment.
QString Translate(const char* context, const char* text)
{
    // The null that Find returns for an unknown id stops here, and translate() is asked only about
    // real texts. Qt reads the source text as UTF-8.
    return text ? QCoreApplication::translate(context, text) : QString();
}

} // namespace

// Only the language counts, not the country: de_DE, de_AT and de_CH all give German. Every other
// language, say fr_FR, gives English, which is the language of the tables and so needs no
// translation file.
Language ChooseLanguage(const QLocale& locale)
{
    return locale.language() == QLocale::German ? Language::German : Language::English;
}

// To be called once the application object exists and before the first text is fetched. False
// means that German could not be set up; the lookups go on working then and give the English
// texts, so a caller may carry on. This is a choice for the start of a run, not a switch to and
// fro: each successful call for German adds another translator, and a call for English removes
// none.
bool InstallLanguage(QCoreApplication& app, Language language)
{
    // The tables are English already, so there is nothing to load and this counts as success
    // without touching the application.
    if (language != Language::German)
        return true;
    // Owned by the application, so the texts stay translated for the whole run.
    auto* translator = new QTranslator(&app);
    // A path that begins with ":/" names a Qt resource inside the program, not a file on the disk.
    // Loading fails when that resource is absent or holds no valid translation.
    if (!translator->load(QStringLiteral(":/i18n/quillion_de.qm"))) {
        // As a child of the application the translator would otherwise stay, unused, until the end
        // of the run. Deleting it also takes it off its parent's list of children, so it is not
        // deleted a second time later.
        delete translator;
        return false;
    }
    // Qt keeps just the pointer and asks the translator again at each lookup, so the object has to
    // outlive this function. The result is passed on, as installing can be refused too.
    return QCoreApplication::installTranslator(translator);
}

// Markers such as %1 are still in the result, and the caller fills them with arg(). One arg() call
// replaces every occurrence of the lowest marker: IDS_LANGUAGE_DAMAGED_START has %1 once and %2
// twice, so it takes two values, not three. Menu commands and dialog controls have tables of their
// own and are not searched here.
QString LoadString(int id)
{
    // For IDS_QUIT, Find gives "&Quit", which is then looked up under "StringTable"; without a
    // translator the result is "&Quit" again.
    return Translate("StringTable", Find(kStrings, id));
}

// IDD_SCANRESULT with IDC_CAPTION gives "Screen Scan Result", while IDD_SCANRESULT with
// IDC_STATIC_VERSION gives an empty string, because that control has a row only under
// IDD_ABOUTBOX.
QString DialogText(int dialogId, int controlId)
{
    for (const auto& entry : kControls) {
        // Both ids have to match. By the control alone, IDOK would give "OK" for each dialog, as
        // the row of IDD_ABOUTBOX comes first.
        if (entry.dialog == dialogId && entry.control == controlId)
            return QCoreApplication::translate("Dialog", entry.text);
    }
    // A control without a row is no error. A caller that sets texts from this result has to expect
    // an empty one.
    return {};
}

// Searches kMenu only, so an id from kStrings gives an empty string unless its number happens to
// be in kMenu as well. The "&" stays in the text, and a caller that shows it outside a menu or
// button has to take it out.
QString MenuText(int commandId)
{
    return Translate("Menu", Find(kMenu, commandId));
}

// Collects the source texts, untranslated, each with the context it is looked up under, so that a
// caller can ask for any translation itself. It does not depend on the language installed. A table
// added to this file needs a loop here as well, or its texts are missing from the list. A wording
// that stood in two tables would be listed under both contexts, as each needs its own translation.
QList<TextRef> AllTexts()
{
    QList<TextRef> texts;
    // The contexts are written out again in these loops, so each has to agree with the one in its
    // table's QT_TRANSLATE_NOOP and in its lookup function. If one of them is renamed, all three
    // places have to change together.
    for (const auto& entry : kStrings)
        texts.append(TextRef{"StringTable", entry.text});
    for (const auto& entry : kControls)
        texts.append(TextRef{"Dialog", entry.text});
    for (const auto& entry : kMenu)
        texts.append(TextRef{"Menu", entry.text});
    // These do not come from a table above, so no loop covers them; without this line the list
    // would lack them. They follow the tables' texts, and the list is otherwise in the order of
    // the rows.
    texts.append(LanguageNameTexts());
    return texts;
}

} // namespace Res
