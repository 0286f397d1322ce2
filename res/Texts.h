#pragma once

#include <QList>
#include <QString>

class QCoreApplication;
class QLocale;

/// The program's texts, addressed by the numeric ids of its resources.
namespace Res {

// String table
enum StringId : int
{
    IDS_ABOUTBOX = 101,
    IDP_OCR_FAILED = 102,
    IDP_IMAGE_LIBRARY_FAILED = 103,
    IDS_SHOW_DIALOG = 104,
    IDS_PROCESSING = 105,
    IDP_ENGINE_MISSING = 107,
    IDS_WELCOME_HINT = 108,
    IDS_TEXT_COPIED = 109,
    IDS_SHOW_WELCOME = 110,
    IDS_NO_TEXT_FOUND = 111,
    IDS_TEMP_FOLDER_FAILED = 112,
    // The command line and the command channel (written to the terminal)
    IDS_CMD_DESCRIPTION = 200,
    IDS_CMD_USAGE = 201,
    IDS_CMD_OPTIONS = 202,
    IDS_CMD_REGION = 203,
    IDS_CMD_WINDOW = 204,
    IDS_CMD_CLIPBOARD = 205,
    IDS_CMD_PRINT = 206,
    IDS_CMD_HELP = 207,
    IDS_CMD_VERSION = 208,
    IDS_CMD_UNKNOWN_OPTION = 209,
    IDS_CMD_ONE_SOURCE = 210,
    IDS_CMD_PRINT_NEEDS_SOURCE = 211,
    IDS_CMD_UNEXPECTED_ARGUMENT = 212,
    IDS_CMD_BUSY = 213,
    IDS_CMD_NO_ANSWER = 214,
    IDS_CMD_ENDED_EARLY = 215,
    IDS_CMD_EXIT_CODES = 216,
    IDS_CMD_WRITE_FAILED = 217,
    // The desktop's Screenshot portal (Wayland)
    IDS_PORTAL_MISSING = 220,
    IDS_PORTAL_REFUSED = 221,
    IDS_PORTAL_TIMEOUT = 222,
    IDS_PORTAL_UNREADABLE = 223,
    IDS_PORTAL_NOT_A_PICTURE = 224,
    // Reading languages
    IDS_READING_LANGUAGE = 230,
    IDS_INSTALLED_LANGUAGES = 231,
    IDS_LANGUAGES_EXPLAINED = 232,
    IDS_LANGUAGE_MISSING = 233,
    IDS_NO_LANGUAGE_FOLDER = 234,
    // Line breaks of the result
    IDS_LINE_BREAKS = 240,
    IDS_LINE_BREAKS_KEEP = 241,
    IDS_LINE_BREAKS_PARAGRAPHS = 242,
    IDS_LINE_BREAKS_SINGLE = 243,
    IDS_CODE_COPIED = 244,
    IDS_PICTURE_TOO_LARGE = 245,
    IDS_TEMP_WRITE_FAILED = 246,
    IDS_ENGINE_SEARCHED = 247,
    IDS_SETTINGS_NOT_STORED = 248,
    IDS_OUT_OF_MEMORY = 249,
    IDS_CLIPBOARD_REFUSED = 250,
    IDS_TEMP_REMOVE_FAILED = 251,
    // The tray, the start at login and the keyboard shortcut
    IDS_KEEP_IN_TRAY = 260,
    IDS_START_AT_LOGIN = 261,
    IDS_KEYBOARD_SHORTCUT = 262,
    IDS_SHOW_QUILLION = 263,
    IDS_QUIT = 264,
    IDS_NO_TRAY = 265,
    IDS_AUTOSTART_FAILED = 266,
    IDS_SHORTCUT_CAPTION = 267,
    IDS_SHORTCUT_PROMPT = 268,
    IDS_SHORTCUT_CURRENT = 269,
    IDS_SHORTCUT_NONE = 270,
    IDS_SHORTCUT_WAITING = 271,
    IDS_SHORTCUT_TAKEN = 272,
    IDS_SHORTCUT_NOT_OFFERED = 273,
    IDS_SHORTCUT_INVALID = 274,
    IDS_SHORTCUT_LOST = 275,
    IDS_CMD_TRAY = 276,
    // Reading files, recent texts, dropped pictures
    IDS_FILE_MISSING = 300,
    IDS_FILE_FOLDER = 301,
    IDS_FILE_UNREADABLE = 302,
    IDS_FILE_NOT_A_PICTURE = 303,
    IDS_FILE_DAMAGED = 304,
    IDS_FILE_TOO_LARGE = 305,
    IDS_FILE_ENCRYPTED = 306,
    IDS_FILE_TOO_MANY_BYTES = 307,
    IDS_FILE_NOT_A_FILE = 308,
    IDS_FILE_PDF_UNREADABLE = 309,
    IDS_FILE_READ_FAILED = 310,
    IDS_CMD_FILE = 311,
    IDS_CMD_FORMAT = 312,
    IDS_CMD_LANG = 313,
    IDS_CMD_LINE_BREAKS = 314,
    IDS_CMD_BAD_FORMAT = 315,
    IDS_CMD_BAD_LINE_BREAKS = 316,
    IDS_CMD_FILE_OPTION_ONLY = 317,
    IDS_CMD_FORMAT_NEEDS = 318,
    IDS_CMD_FILE_ALONE = 319,
    IDS_CMD_LANG_MISSING = 320,
    IDS_CMD_FILE_EXIT_CODES = 321,
    IDS_CMD_FILE_PROGRESS = 322,
    IDS_CMD_FILE_DONE = 323,
    IDS_CMD_ENGINE_FAILED = 324,
    IDS_CMD_FILE_NEEDS_PATH = 325,
    IDS_RECENT_TEXTS = 326,
    IDS_RECENT_KEEP = 327,
    IDS_RECENT_CLEAR = 328,
    IDS_RECENT_NONE = 329,
    IDS_RECENT_NOT_STORED = 330,
    IDS_DROPPED_TOO_LARGE = 331,
    IDS_DROPPED_UNREADABLE = 332,
    IDS_LANGUAGE_DAMAGED = 252,
    IDS_LANGUAGE_DAMAGED_START = 253,
    IDS_SETTINGS_LOCKED = 254,
    IDS_CLIPBOARD_UNREADABLE = 255,
    IDS_APP_NAME = 57344,
};

// Dialog templates and their controls; control 0 stands for the caption.
enum DialogId : int
{
    IDD_ABOUTBOX = 100,
    IDD_SCREENOCR_DIALOG = 102,
    IDD_SCANRESULT = 129,
};
enum ControlId : int
{
    IDC_CAPTION = 0,
    IDOK = 1,
    IDCANCEL = 2,
    IDC_STATIC_VERSION = 1001,
    IDC_STATIC_RIGHTS = 1002,
    IDC_STATIC_ENGINE = 1005,
};

// The source menu of the split button
enum MenuId : int
{
    ID_SOURCE_REGION = 32774,
    ID_SOURCE_FOREGROUND = 32775,
    ID_SOURCE_CLIPBOARD = 32776,
};

enum class Language
{
    English,
    German,
};

/// German for every German locale (de_DE, de_AT, de_CH, ...), English for all others.
Language ChooseLanguage(const QLocale& locale);

/// Installs the translator for the language into the application; English needs none.
bool InstallLanguage(QCoreApplication& app, Language language);

/// Text of a string-table entry; empty for an unknown id.
QString LoadString(int id);
/// Text of a dialog template's control (IDC_CAPTION for its caption); empty when unknown.
QString DialogText(int dialogId, int controlId);
/// Text of an item of menu 131; empty when unknown.
QString MenuText(int commandId);

/// The name of a reading language in the interface language, from its English name (as
/// the engine gives it); the English name where no translation is known.
QString LanguageName(const QString& englishName);

/// Every text of the program with its translation context, for checks that walk all texts.
struct TextRef
{
    const char* context;
    const char* source;
};
QList<TextRef> AllTexts();
/// The language names alone (a part of AllTexts).
QList<TextRef> LanguageNameTexts();

} // namespace Res
