#pragma once

#include "capture/CaptureWnd.h"
#include "control/RecentTexts.h"
#include "control/ScanController.h"
#include "recognition/LineBreaks.h"
#include "recognition/WordFormats.h"

#include <QBasicTimer>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>

class CBalloonTip;
class CMenuButton;
class CTrayIcon;
class QAction;

namespace Platform {
struct SGrabError;
class CGlobalShortcut;
} // namespace Platform
namespace Ocr {
class IEngine;
}
namespace Vob {
class CProfile;
}

/// The program's main window: one split button from which a scan starts, the settings,
/// the hints and the timers that sequence a scan.
class CScreenOCRDlg : public QDialog
{
    Q_OBJECT
public:
    enum TimerId : int
    {
        TIMER_START_SELECTION = 4711,
        TIMER_WELCOME_HINT = 4712,
        TIMER_HIDE_HINT = 4713,
        TIMER_FOREGROUND_WINDOW = 4714,
        TIMER_RELEASE_IDLE = 4715,
    };
    enum SystemCommand : int
    {
        IDM_ABOUTBOX = 16,
        IDM_SHOW_DIALOG = 32,
        IDM_SHOW_WELCOME = 48,
        IDM_LANGUAGES_INFO = 64,
        IDM_LINE_BREAKS_KEEP = 80,
        IDM_LINE_BREAKS_PARAGRAPHS = 96,
        IDM_LINE_BREAKS_SINGLE = 112,
        IDM_KEEP_IN_TRAY = 256,
        IDM_START_AT_LOGIN = 272,
        IDM_KEYBOARD_SHORTCUT = 288,
    };

    CScreenOCRDlg();
    ~CScreenOCRDlg() override;

    /// Builds the window, reads the settings and shows it. Settings and engine stay the
    /// caller's and must outlive the dialog's window.
    bool Create(Vob::CProfile& profile, Ocr::IEngine& engine);
    /// Saves the position and destroys the window.
    void DestroyWindow();

    void OnOK();
    /// Esc and the close box: during a recognition they cancel it, else they end the dialog.
    void reject() override;
    /// Stops a recognition under way: nothing is delivered, nothing is said.
    void CancelRecognition();
    /// Runs a source as if chosen on the button (Res::ID_SOURCE_*); ScanFinished tells
    /// when it has ended, whatever the outcome.
    void RunSource(int commandId);
    /// True while a scan runs or a modal window or menu of the program is open.
    bool IsBusy() const;
    /// The reading languages the context menu offers (installed, by the engine's names),
    /// those read now, and the folder their data is in.
    void SetReadingLanguages(const QStringList& installed, const QStringList& inUse,
                             const QString& dataFolder);
    /// A language's name in the interface language ("Deutsch", "French", "Latin script").
    static QString LanguageDisplayName(const QString& language);
    /// Asks the reading language whether it knows a word, for the line-break rewrite.
    void SetWordCheck(WordCheck check);
    /// Shows the text at start in place of the welcome hint.
    void SetStartHint(const QString& text);
    /// Before Create: the dialog starts hidden in the tray (where there is one) and goes
    /// back there on Esc for this run, as with Keep in Tray.
    void SetStartInTray(bool inTray) { m_bStartInTray = inTray; }
    /// Whether the dialog is hidden in the tray (and comes back only when asked).
    bool IsInTray() const { return m_bInTray; }
    /// Takes the dialog out of the tray and to the front.
    void ShowFromTray();
    /// The tray icon while the dialog keeps one; null otherwise.
    CTrayIcon* TrayIcon() const { return m_pTray.get(); }
    /// The key for Select Region (Keyboard Shortcut...); set before Create to replace the
    /// desktop's own (the tests' fake).
    void SetGlobalShortcut(std::unique_ptr<Platform::CGlobalShortcut> shortcut);
    Platform::CGlobalShortcut* GlobalShortcut() const { return m_pShortcut.get(); }

    /// Brings the dialog (or its open modal window) to the front, restored if minimised.
    void BringToFront(const QByteArray& activationToken = {});
    void OnTimer(int nIDEvent);
    void OnSysCommand(int nID);
    void StartSelection();

    /// Shows the text in the balloon under the button for 6000 ms / hides the balloon.
    void ShowHint(const QString& text);
    void HideHint();

    /// Hands the picture to the scan controller, which reads it and delivers its text or
    /// tells why not; returns as the reading starts, and IsBusy() holds until it has ended. A
    /// picture moved in goes as soon as the engine has its file.
    void ScanBitmap(QImage bitmap);
    /// The road of a scan from the source's picture on; null before Create.
    CScanController* Scan() const { return m_pScan.get(); }

    /// Arms (or re-arms) one of the dialog's timers.
    void SetTimer(int nIDEvent, int milliseconds);
    void KillTimer(int nIDEvent);
    bool IsTimerActive(int nIDEvent) const;

    // Read by the tests and the other windows of the program.
    CMenuButton& SourceButton() const { return *m_btnSource; }
    CBalloonTip* ToolTip() const { return m_wndToolTip; }
    QMenu& SystemMenu() { return m_menuSystem; }
    QMenu& SourceMenu() { return m_menuSource; }
    QMenu& LanguageMenu() { return m_menuLanguage; }
    QMenu& LineBreakMenu() { return m_menuLineBreaks; }
    CRecentTextsMenu& RecentMenu() { return m_menuRecent; }
    const QRect& WorkArea() const { return m_rcWorkArea; }
    const CCaptureWnd& CaptureWnd() const { return m_wndCapture; }
    bool ShowDialogAfterScan() const { return m_bShowDialog; }
    bool ShowWelcomeHint() const { return m_bShowWelcome; }
    /// The last text delivered with the words and codes of its reading and their boxes.
    const SPageWords& LastReading() const;

signals:
    /// A scan started by RunSource has ended; text is what went to the clipboard, empty
    /// when nothing did (cancelled, no text found, failed).
    void ScanFinished(const QString& text);
    /// The user changed the reading languages (already stored); empty: by the desktop's
    /// language.
    void ReadingLanguagesChosen(const QStringList& languages);
    /// The picture cut from the screen for a selected region (or the foreground window),
    /// just before it is read.
    void RegionCut(const QImage& picture);
    /// Quit was chosen in the tray's menu: the program is to end as on a stop signal.
    void QuitRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A picture dropped on the window is read as a clipboard picture is.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool OnInitDialog();
    /// The split button and its menu of sources.
    void CreateSourceButton();
    /// The dialog's context menu with the settings, the submenus and About.
    void BuildSystemMenu();
    void BuildLineBreakMenu();
    // The sources of a scan (ScreenOCRDlgCapture.cpp)
    void OnCaptureDone();
    void OnCaptureRegion(std::uint32_t wParam, std::uint32_t lParam);
    void OnCaptureRest(std::uint32_t wParam, std::uint32_t lParam);
    /// The scan's road is handed to the controller and followed from its signals.
    void ConnectScan();
    /// The button reads "Processing..." while a picture is read and its text delivered.
    void OnScanState(CScanController::EState state);
    void OnForegroundWindow();
    void OnClipboardSource();
    void OnDestroy();
    /// Ends the scan that RunSource started; nothing when none runs or its picture is read
    /// (the scan then ends with its reading).
    void FinishScan();
    /// Tells the user why the desktop gave no picture; nothing when it gave no reason.
    void ShowGrabError(const Platform::SGrabError& error);
    void ToggleSetting(bool& flag, int commandId, const QString& valueName);
    /// Shows the dialog again and gives it the focus, as after a cancelled selection.
    void ShowAndFocus();
    QAction* SystemMenuAction(int commandId) const;
    // The reading languages (ScreenOCRDlgLanguage.cpp)
    void BuildLanguageMenu();
    void OnLanguageToggled(QAction* action);
    void ShowLanguagesInfo();
    void SetLineBreaks(ELineBreaks mode);
    /// Says once per session that a setting could not be stored, naming the file.
    void CheckStored(bool stored);
    // The tray, the start at login and the keyboard shortcut (ScreenOCRDlgTray.cpp)
    void AddTrayEntries();
    /// Reads the tray and shortcut settings and sets both up, at start.
    void SetUpTrayAndShortcut();
    /// Creates or removes the tray icon as the settings want it; the hint when there is
    /// no tray.
    void UpdateTray();
    bool KeepsInTray() const;
    void HideToTray();
    void OnKeepInTray();
    void OnStartAtLogin();
    void OnKeyboardShortcut();
    /// Why the settings could not be saved.
    QString NotStoredText() const;

    Vob::CProfile* m_pProfile = nullptr;
    Ocr::IEngine* m_pEngine = nullptr;

    QIcon m_icon;
    CBalloonTip* m_wndToolTip = nullptr;
    CMenuButton* m_btnSource = nullptr;
    QMenu m_menuSource;
    QMenu m_menuSystem;
    QMenu m_menuLanguage;
    QMenu m_menuLineBreaks;
    CRecentTextsMenu m_menuRecent;
    ELineBreaks m_eLineBreaks = ELineBreaks::Keep;
    WordCheck m_wordCheck;
    QStringList m_installedLanguages;
    QStringList m_languagesInUse;
    QString m_strLanguageFolder;
    QString m_strStartHint;
    bool m_bToldNotStored = false;
    CCaptureWnd m_wndCapture;
    QImage m_imgSnapshot;
    QRect m_rcWorkArea;
    bool m_bShowDialog = false;
    bool m_bShowWelcome = true;
    bool m_bRefitAfterShow = false;
    std::unique_ptr<CScanController> m_pScan;
    bool m_bProcessing = false; // the button shows the processing text
    QString m_strButtonText;    // and this is its own
    std::array<QBasicTimer, 5> m_timers;
    std::unique_ptr<Platform::CGlobalShortcut> m_pShortcut;
    std::unique_ptr<CTrayIcon> m_pTray;
    bool m_bKeepInTray = false;
    bool m_bStartInTray = false;
    bool m_bInTray = false;
    bool m_bToldNoTray = false;
    bool m_bWasShown = false;
};
