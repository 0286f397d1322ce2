#include "res/Texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <array>

namespace Res {
namespace {

struct Entry
{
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
    Entry{IDS_CMD_WRITE_FAILED,
          QT_TRANSLATE_NOOP("StringTable", "The text could not be written to standard "
                                           "output: %1")},
    Entry{IDS_CMD_EXIT_CODES,
          QT_TRANSLATE_NOOP("StringTable", "Exit status with --print: 0 when text was delivered, 1 "
                                           "when none was found or the selection was cancelled, 2 "
                                           "on wrong usage or when the text could not be "
                                           "written.")},
};

struct ControlEntry
{
    int dialog;
    int control;
    const char* text;
};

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

constexpr std::array kMenu{
    Entry{ID_SOURCE_REGION, QT_TRANSLATE_NOOP("Menu", "&Select Region...")},
    Entry{ID_SOURCE_FOREGROUND, QT_TRANSLATE_NOOP("Menu", "&Foreground Window")},
    Entry{ID_SOURCE_CLIPBOARD, QT_TRANSLATE_NOOP("Menu", "Picture in &Clipboard")},
};

template <typename Table> const char* Find(const Table& table, int id)
{
    for (const auto& entry : table) {
        if (entry.id == id)
            return entry.text;
    }
    return nullptr;
}

QString Translate(const char* context, const char* text)
{
    return text ? QCoreApplication::translate(context, text) : QString();
}

} // namespace

Language ChooseLanguage(const QLocale& locale)
{
    return locale.language() == QLocale::German ? Language::German : Language::English;
}

bool InstallLanguage(QCoreApplication& app, Language language)
{
    if (language != Language::German)
        return true;
    // Owned by the application, so the texts stay translated for the whole run.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/i18n/quillion_de.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString LoadString(int id)
{
    return Translate("StringTable", Find(kStrings, id));
}

QString DialogText(int dialogId, int controlId)
{
    for (const auto& entry : kControls) {
        if (entry.dialog == dialogId && entry.control == controlId)
            return QCoreApplication::translate("Dialog", entry.text);
    }
    return {};
}

QString MenuText(int commandId)
{
    return Translate("Menu", Find(kMenu, commandId));
}

QList<TextRef> AllTexts()
{
    QList<TextRef> texts;
    for (const auto& entry : kStrings)
        texts.append(TextRef{"StringTable", entry.text});
    for (const auto& entry : kControls)
        texts.append(TextRef{"Dialog", entry.text});
    for (const auto& entry : kMenu)
        texts.append(TextRef{"Menu", entry.text});
    texts.append(LanguageNameTexts());
    return texts;
}

} // namespace Res
