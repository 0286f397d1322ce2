/*
 * Runs the program's main window, from reading its settings to saving its position. Create() makes
 * the scan controller and then builds the button, menus, tray and hints around it; until then the
 * controller is null, so methods that may run earlier test for it. RunSource() begins a scan and
 * starts its source, at once or through a timer, and the controller's signals bring back the
 * button's text, the hints and the end. The single-purpose timers share one array, and their ticks
 * all meet in OnTimer(). A setting changed in the menu takes effect at once and is then stored,
 * with a failure to store told once.
 */
#include "control/ScreenOCRDlg.h"

#include "about/AboutDlg.h"
#include "capture/CaptureEvents.h"
#include "control/BalloonTip.h"
#include "control/MenuButton.h"
#include "control/TrayIcon.h"
#include "control/WorkArea.h"
#include "engine/OcrEngine.h"
#include "platform/Desktop.h"
#include "platform/GlobalShortcut.h"
#include "res/Texts.h"
#include "vob/DialogUnits.h"
#include "vob/Profile.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <QTimerEvent>

#include <cstdio>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kWindowPos = QStringLiteral("WindowPos");
// How long after a scan the engine keeps what only a reading needs (its other instances,
// the memory a page took): long enough for the next scan of a quick series.
constexpr int kReleaseIdleMs = 30'000;

} // namespace

// Only the window flags are set here. Settings, menus and the controller wait for Create(), so
// that calls such as SetWordCheck() can come before it.
CScreenOCRDlg::CScreenOCRDlg()
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
}

// Defined here and not in the header, because the unique_ptr members need the complete types of
// the tray icon and the shortcut to delete them, and the header only declares those.
CScreenOCRDlg::~CScreenOCRDlg() = default;

bool CScreenOCRDlg::Create(Vob::CProfile& profile, Ocr::IEngine& engine)
{
    m_pProfile = &profile;
    m_pEngine = &engine;
    // Must exist before OnInitDialog(), which connects its signals and hands it the settings.
    m_pScan = std::make_unique<CScanController>(*this, engine);
    if (!OnInitDialog())
        return false;
    // Tested after OnInitDialog(), whose tray set-up comes before this decision.
    if (!m_bInTray)
        show();
    return true;
}

// The order matters: the settings are read first because ConnectScan() passes them on and the
// menus take their check marks from them.
bool CScreenOCRDlg::OnInitDialog()
{
    m_bShowDialog = m_pProfile->GetProfileInt(kSettings, QStringLiteral("ShowDialog"), 0) != 0;
    m_bShowWelcome = m_pProfile->GetProfileInt(kSettings, QStringLiteral("ShowWelcome"), 1) != 0;
    m_eLineBreaks = LineBreaksFromSetting(
        m_pProfile->GetProfileString(kSettings, QStringLiteral("LineBreaks")));
    ConnectScan();
    CreateSourceButton();
    setWindowTitle(Res::LoadString(Res::IDS_APP_NAME));
    BuildSystemMenu();

    m_icon = QIcon(QStringLiteral(":/icons/icons/quillion.svg"));
    for (int size : {16, 24, 32, 48, 256})
        m_icon.addFile(QStringLiteral(":/icons/icons/quillion-%1.png").arg(size),
                       QSize(size, size));
    setWindowIcon(m_icon);

    // -1 stands for no stored position. A negative stored value counts the same: X = -5 with Y =
    // 40 leaves the placing to the window manager.
    const int y = m_pProfile->GetProfileInt(kWindowPos, QStringLiteral("Y"), -1);
    const int x = m_pProfile->GetProfileInt(kWindowPos, QStringLiteral("X"), -1);
    if (x >= 0 && y >= 0) {
        move(x, y);
        FitWindowIntoWorkArea(*this);
        // The window manager adds its frame only once the window shows; fit once more then.
        m_bRefitAfterShow = true;
    }

    // Taken after the move, so that it belongs to the screen the dialog was placed on. The hint's
    // width follows from it: a work area 1920 wide allows 480.
    m_rcWorkArea = WorkAreaNear(frameGeometry());

    setAcceptDrops(true);
    m_wndToolTip = new CBalloonTip(this);
    m_wndToolTip->SetMaxTipWidth(m_rcWorkArea.width() / 4);
    // Any key or mouse input in any of the program's windows hides a shown hint.
    qApp->installEventFilter(this);
    // Comes before the welcome test below, which depends on whether the dialog is in the tray.
    SetUpTrayAndShortcut();
    // Started into the tray, as at login: no welcome there.
    if ((m_bShowWelcome && !m_bInTray) || !m_strStartHint.isEmpty())
        SetTimer(TIMER_WELCOME_HINT, 100);
    return true;
}

void CScreenOCRDlg::CreateSourceButton()
{
    // The layout of the dialog template, in dialog units of the dialog's font.
    const Vob::CDialogUnits units(font());
    setFixedSize(units.Size(109, 25));
    m_btnSource = new CMenuButton(this);
    m_btnSource->setObjectName(QStringLiteral("sourceButton"));
    m_btnSource->setText(Res::DialogText(Res::IDD_SCREENOCR_DIALOG, Res::IDOK));
    m_btnSource->setGeometry(units.Rect(8, 6, 94, 14));
    m_btnSource->setFocus();
    connect(m_btnSource, &CMenuButton::clicked, this, &CScreenOCRDlg::OnOK);

    for (int id : {Res::ID_SOURCE_REGION, Res::ID_SOURCE_FOREGROUND, Res::ID_SOURCE_CLIPBOARD}) {
        QAction* action = m_menuSource.addAction(Res::MenuText(id));
        action->setData(id);
    }
    m_btnSource->SetMenu(&m_menuSource);
}

// Each plain entry carries its IDM_ number as data, which is what OnSysCommand() gets when it is
// chosen. A new setting therefore needs an entry here and a case there.
void CScreenOCRDlg::BuildSystemMenu()
{
    // A window manager's window menu cannot be extended, so the entries live in the
    // dialog's context menu (right click, the Menu key or Shift+F10).
    QAction* welcome = m_menuSystem.addAction(Res::LoadString(Res::IDS_SHOW_WELCOME));
    welcome->setData(IDM_SHOW_WELCOME);
    welcome->setCheckable(true);
    welcome->setChecked(m_bShowWelcome);
    QAction* showDialog = m_menuSystem.addAction(Res::LoadString(Res::IDS_SHOW_DIALOG));
    showDialog->setData(IDM_SHOW_DIALOG);
    showDialog->setCheckable(true);
    showDialog->setChecked(m_bShowDialog);
    AddTrayEntries();
    m_menuLanguage.setTitle(Res::LoadString(Res::IDS_READING_LANGUAGE));
    m_menuSystem.addMenu(&m_menuLanguage);
    BuildLanguageMenu();
    connect(&m_menuLanguage, &QMenu::triggered, this, &CScreenOCRDlg::OnLanguageToggled);
    BuildLineBreakMenu();
    m_menuSystem.addMenu(&m_menuLineBreaks);
    m_menuRecent.Load(*m_pProfile);
    m_menuSystem.addMenu(&m_menuRecent);
    connect(&m_menuRecent, &CRecentTextsMenu::TextChosen, m_pScan.get(),
            &CScanController::Redeliver);
    connect(&m_menuRecent, &CRecentTextsMenu::StoreFailed, this,
            [this](const QString& message) { ShowHint(message); });
    m_menuSystem.addSeparator();
    m_menuSystem.addAction(Res::LoadString(Res::IDS_ABOUTBOX))->setData(IDM_ABOUTBOX);
    // A submenu's entries reach the parent menu's signal as well; each menu handles its own.
    connect(&m_menuSystem, &QMenu::triggered, this, [this](QAction* action) {
        // Without this test a line-break entry would run its command twice, once through this
        // handler and once through that of its own menu.
        if (m_menuSystem.actions().contains(action))
            OnSysCommand(action->data().toInt());
    });
    connect(&m_menuLineBreaks, &QMenu::triggered, this,
            [this](QAction* action) { OnSysCommand(action->data().toInt()); });
    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { m_menuSystem.exec(mapToGlobal(QPoint(width() / 4, height() / 2))); });
}

void CScreenOCRDlg::BuildLineBreakMenu()
{
    m_menuLineBreaks.setTitle(Res::LoadString(Res::IDS_LINE_BREAKS));
    // An action group is exclusive by default, so checking one mode unchecks the others.
    auto* lineBreaks = new QActionGroup(&m_menuLineBreaks);
    for (const auto& [id, text, mode] :
         {std::tuple{IDM_LINE_BREAKS_KEEP, Res::IDS_LINE_BREAKS_KEEP, ELineBreaks::Keep},
          std::tuple{IDM_LINE_BREAKS_PARAGRAPHS, Res::IDS_LINE_BREAKS_PARAGRAPHS,
                     ELineBreaks::Paragraphs},
          std::tuple{IDM_LINE_BREAKS_SINGLE, Res::IDS_LINE_BREAKS_SINGLE, ELineBreaks::Single}}) {
        QAction* action = m_menuLineBreaks.addAction(Res::LoadString(text));
        action->setData(int(id));
        action->setCheckable(true);
        action->setChecked(mode == m_eLineBreaks);
        lineBreaks->addAction(action);
    }
}

void CScreenOCRDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Never reset: OnDestroy() stores the position only when this is set.
    m_bWasShown = true;
    if (m_bRefitAfterShow) {
        // Cleared before the timer starts, so that only the first show is followed by a second
        // fit. The 250 ms leave the window manager time to add the frame.
        m_bRefitAfterShow = false;
        QTimer::singleShot(250, this, [this] { FitWindowIntoWorkArea(*this); });
    }
}

// May be called twice: the profile pointer doubles as the mark that the window is alive, and the
// second call finds it null. The reading is stopped first, and the position is saved while both
// the profile and the window still exist.
void CScreenOCRDlg::DestroyWindow()
{
    if (!m_pProfile)
        return;
    // A reading under way ends with the window; the scan reports that nothing came of it.
    m_pScan->Abandon();
    OnDestroy();
    m_pTray.reset();
    m_pShortcut.reset();
    hide();
    destroy();
    // From here on BringToFront() only raises an open modal window, and CheckStored() stays
    // silent.
    m_pProfile = nullptr;
}

void CScreenOCRDlg::OnDestroy()
{
    // A dialog that never left the tray has no place of its own to keep.
    if (!m_bWasShown)
        return;
    // pos() includes the window frame, as move() does at the next start, so the dialog does not
    // creep by the frame's size from run to run.
    const QPoint position = pos();
    bool stored = m_pProfile->WriteProfileInt(kWindowPos, QStringLiteral("X"), position.x());
    // The write stands before the && so that Y is written even when X failed; either failure
    // leaves stored false.
    stored = m_pProfile->WriteProfileInt(kWindowPos, QStringLiteral("Y"), position.y()) && stored;
    // The window is going: only the terminal or the session's log can be told.
    if (!stored && !m_bToldNotStored) {
        m_bToldNotStored = true;
        std::fprintf(stderr, "quillion: %s\n", qPrintable(NotStoredText()));
    }
}

void CScreenOCRDlg::OnOK()
{
    // The button reads "Processing..." while the engine works; a click stops it.
    if (m_pScan->IsReading()) {
        CancelRecognition();
        return;
    }
    RunSource(m_btnSource->m_nMenuResult);
}

// The first case that fits wins: a reading is cancelled and the dialog stays, else the dialog goes
// to the tray if it is kept there, else it closes. Pressing Esc during a reading thus never closes
// the window.
void CScreenOCRDlg::reject()
{
    if (m_pScan && m_pScan->IsReading()) {
        CancelRecognition();
        return;
    }
    if (KeepsInTray()) {
        HideToTray();
        return;
    }
    QDialog::reject();
}

void CScreenOCRDlg::CancelRecognition()
{
    if (m_pScan)
        m_pScan->Cancel();
}

// Begin() comes first, so that IsBusy() already holds during the delay before a source starts. The
// two sources that look at the screen hide the dialog and go on from OnTimer() 500 ms later, when
// the window has had time to disappear; the clipboard needs neither.
void CScreenOCRDlg::RunSource(int commandId)
{
    m_pScan->Begin();
    // A scan under way makes the welcome hint pointless.
    KillTimer(TIMER_WELCOME_HINT);
    switch (commandId) {
    case Res::ID_SOURCE_FOREGROUND:
        hide();
        SetTimer(TIMER_FOREGROUND_WINDOW, 500);
        break;
    case Res::ID_SOURCE_CLIPBOARD:
        OnClipboardSource();
        break;
    // Any other number, not just ID_SOURCE_REGION, selects a region.
    default:
        hide();
        SetTimer(TIMER_START_SELECTION, 500);
        break;
    }
}

void CScreenOCRDlg::FinishScan()
{
    m_pScan->End();
}

void CScreenOCRDlg::ConnectScan()
{
    m_pScan->SetShowResult(m_bShowDialog);
    m_pScan->SetLineBreaks(m_eLineBreaks);
    // A check set before Create() was only kept in the member, as there was no controller to take
    // it; this hands it over.
    m_pScan->SetWordCheck(m_wordCheck);
    connect(m_pScan.get(), &CScanController::StateChanged, this, &CScreenOCRDlg::OnScanState);
    connect(m_pScan.get(), &CScanController::Hint, this, &CScreenOCRDlg::ShowHint);
    connect(m_pScan.get(), &CScanController::TextDelivered, &m_menuRecent, &CRecentTextsMenu::Add);
    // Each ended scan starts the wait afresh: with scans ending at 0 s and 20 s, the engine is
    // asked to release at 50 s, not at 30 s.
    connect(m_pScan.get(), &CScanController::Ended, this, [this](const QString& delivered) {
        // The second engine and a page's memory stay for the next scan a while, then go.
        SetTimer(TIMER_RELEASE_IDLE, kReleaseIdleMs);
        emit ScanFinished(delivered);
    });
}

void CScreenOCRDlg::OnScanState(CScanController::EState state)
{
    const bool processing =
        state == CScanController::EState::Reading || state == CScanController::EState::Delivering;
    // Going from Reading to Delivering leaves the button as it is. Without this return the second
    // call would save the processing text as the button's own, and that text would stay after the
    // scan.
    if (processing == m_bProcessing)
        return;
    m_bProcessing = processing;
    if (!processing) {
        m_btnSource->setText(m_strButtonText);
        return;
    }
    m_strButtonText = m_btnSource->text();
    m_btnSource->setText(Res::LoadString(Res::IDS_PROCESSING));
    // Paints at once and does not wait for the event loop to come round to it.
    repaint();
}

void CScreenOCRDlg::SetWordCheck(WordCheck check)
{
    m_wordCheck = std::move(check);
    if (m_pScan)
        m_pScan->SetWordCheck(m_wordCheck);
}

const SPageWords& CScreenOCRDlg::LastReading() const
{
    // Static because a reference is returned: it must outlive the call when there is no controller
    // yet.
    static const SPageWords kNone;
    return m_pScan ? m_pScan->LastReading() : kNone;
}

// The modal and popup tests cover the whole application, so an open About box or context menu
// counts as busy too.
bool CScreenOCRDlg::IsBusy() const
{
    return (m_pScan && m_pScan->IsBusy()) || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

// What comes forward depends on the state: before Create() or after DestroyWindow() an open modal
// window, in the tray with no scan the dialog itself, and while hidden for a scan nothing, since
// showing it would disturb the selection.
void CScreenOCRDlg::BringToFront(const QByteArray& activationToken)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!m_pProfile) {
        // Still starting: only a start-up message can be there to come forward.
        if (modal) {
            modal->raise();
            modal->activateWindow();
        }
        return;
    }
    if (m_bInTray && !m_pScan->IsBusy()) {
        ShowFromTray();
        return;
    }
    if (isHidden())
        return; // a selection or a recognition run is under way; it shows the dialog again
    Platform::Desktop().BringToFront(*this, activationToken);
}

// A QBasicTimer keeps firing until it is stopped. The one-shot cases therefore stop theirs before
// doing the work, so that work which runs an event loop cannot be entered again by the same timer.
void CScreenOCRDlg::OnTimer(int nIDEvent)
{
    switch (nIDEvent) {
    case TIMER_START_SELECTION:
        KillTimer(TIMER_START_SELECTION);
        StartSelection();
        break;
    case TIMER_WELCOME_HINT:
        KillTimer(TIMER_WELCOME_HINT);
        // What the user must know about the start comes before the welcome.
        ShowHint(m_strStartHint.isEmpty() ? Res::LoadString(Res::IDS_WELCOME_HINT)
                                          : m_strStartHint);
        m_strStartHint.clear();
        break;
    case TIMER_HIDE_HINT:
        // Never killed: it keeps firing and hides whatever hint shows.
        HideHint();
        break;
    case TIMER_FOREGROUND_WINDOW:
        KillTimer(TIMER_FOREGROUND_WINDOW);
        OnForegroundWindow();
        break;
    case TIMER_RELEASE_IDLE:
        KillTimer(TIMER_RELEASE_IDLE);
        // A scan may have begun since the timer was armed. The engine is then left alone and asked
        // again after another full wait.
        if (m_pScan->IsBusy())
            SetTimer(TIMER_RELEASE_IDLE, kReleaseIdleMs);
        else
            m_pEngine->ReleaseIdle();
        break;
    default:
        break;
    }
}

void CScreenOCRDlg::ShowAndFocus()
{
    // A scan started from the tray leaves the dialog there.
    if (m_bInTray)
        return;
    show();
    raise();
    activateWindow();
}

// In the tray the text goes out as a tray message, and the return skips the hide timer, which
// concerns only the balloon.
void CScreenOCRDlg::ShowHint(const QString& text)
{
    if (m_bInTray && m_pTray) {
        m_pTray->ShowMessage(text);
        return;
    }
    if (m_wndToolTip && m_btnSource) {
        m_wndToolTip->SetText(text);
        const QRect button(m_btnSource->mapToGlobal(QPoint(0, 0)), m_btnSource->size());
        m_wndToolTip->TrackPosition(CBalloonTip::StemPointFor(button));
        m_wndToolTip->TrackActivate(true);
    }
    // Starting a running timer restarts it, so a new hint gets its full time: one shown 4 s after
    // another is hidden at 10 s, not at 6 s.
    SetTimer(TIMER_HIDE_HINT, 6000);
}

void CScreenOCRDlg::HideHint()
{
    if (m_wndToolTip)
        m_wndToolTip->TrackActivate(false);
}

// Installed on the application, so it sees the events of its other windows as well. It only
// watches: every event goes on to the base class, whether or not a hint was hidden.
bool CScreenOCRDlg::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Key releases do not count: the release of the key that chose a source would
    // otherwise hide the result hint the moment it shows.
    case QEvent::KeyPress: {
        // Enter on the split button opens its menu; the button keeps that key to itself.
        const int key = static_cast<QKeyEvent*>(event)->key();
        // This break leaves the switch and keeps the hint; any other key, or Enter with the focus
        // elsewhere, falls through to the hiding below.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_btnSource &&
            QApplication::focusWidget() == m_btnSource)
            break;
        [[fallthrough]];
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Events also reach objects that are neither widgets nor windows; those do not count as
        // the user's input.
        if (m_wndToolTip && m_wndToolTip->isVisible() &&
            (watched->isWidgetType() || watched->isWindowType()))
            HideHint();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void CScreenOCRDlg::OnSysCommand(int nID)
{
    // The mask drops the low four bits, so 33 would run as 32, IDM_SHOW_DIALOG. Command numbers
    // must therefore be multiples of 16 and no larger than 0xFFF0. An entry without data gives 0
    // and does nothing.
    switch (nID & 0xFFF0) {
    case IDM_SHOW_DIALOG:
        ToggleSetting(m_bShowDialog, IDM_SHOW_DIALOG, QStringLiteral("ShowDialog"));
        m_pScan->SetShowResult(m_bShowDialog);
        break;
    case IDM_ABOUTBOX: {
        CAboutDlg dlgAbout(this);
        dlgAbout.DoModal();
        break;
    }
    case IDM_SHOW_WELCOME:
        ToggleSetting(m_bShowWelcome, IDM_SHOW_WELCOME, QStringLiteral("ShowWelcome"));
        break;
    case IDM_LANGUAGES_INFO:
        ShowLanguagesInfo();
        break;
    case IDM_LINE_BREAKS_KEEP:
        SetLineBreaks(ELineBreaks::Keep);
        break;
    case IDM_LINE_BREAKS_PARAGRAPHS:
        SetLineBreaks(ELineBreaks::Paragraphs);
        break;
    case IDM_LINE_BREAKS_SINGLE:
        SetLineBreaks(ELineBreaks::Single);
        break;
    case IDM_KEEP_IN_TRAY:
        OnKeepInTray();
        break;
    case IDM_START_AT_LOGIN:
        OnStartAtLogin();
        break;
    case IDM_KEYBOARD_SHORTCUT:
        OnKeyboardShortcut();
        break;
    default:
        break;
    }
}

// The controller gets the mode before it is stored, so the choice holds for this session even when
// the file cannot be written.
void CScreenOCRDlg::SetLineBreaks(ELineBreaks mode)
{
    m_eLineBreaks = mode;
    m_pScan->SetLineBreaks(mode);
    CheckStored(m_pProfile->WriteProfileString(kSettings, QStringLiteral("LineBreaks"),
                                               SettingOfLineBreaks(mode)));
    const int checked = mode == ELineBreaks::Paragraphs ? IDM_LINE_BREAKS_PARAGRAPHS
                        : mode == ELineBreaks::Single   ? IDM_LINE_BREAKS_SINGLE
                                                        : IDM_LINE_BREAKS_KEEP;
    const auto actions = m_menuLineBreaks.actions();
    // Needed when the command did not come from a click in the menu. setChecked() does not emit
    // triggered(), so this cannot call back into OnSysCommand().
    for (QAction* action : actions)
        action->setChecked(action->data().toInt() == checked);
}

// Shares its flag with OnDestroy(): once the user has been told here, nothing more is printed when
// the window goes.
void CScreenOCRDlg::CheckStored(bool stored)
{
    if (stored || m_bToldNotStored || !m_pProfile)
        return;
    m_bToldNotStored = true;
    ShowHint(NotStoredText());
}

// Needs the profile, which both callers make sure of. A failed lock names the lock file, the
// settings file's name with ".lock" added, since that is the file in the way.
QString CScreenOCRDlg::NotStoredText() const
{
    return m_pProfile->LockFailed()
               ? Res::LoadString(Res::IDS_SETTINGS_LOCKED)
                     .arg(m_pProfile->FileName() + QStringLiteral(".lock"))
               : Res::LoadString(Res::IDS_SETTINGS_NOT_STORED).arg(m_pProfile->FileName());
}

// flag is the dialog's own member, so the new value holds even if storing it fails. After a click
// the entry has already changed its check mark and setChecked() alters nothing; after a direct
// call it brings the mark into line.
void CScreenOCRDlg::ToggleSetting(bool& flag, int commandId, const QString& valueName)
{
    flag = !flag;
    CheckStored(m_pProfile->WriteProfileInt(kSettings, valueName, flag ? 1 : 0));
    if (QAction* action = SystemMenuAction(commandId))
        action->setChecked(flag);
}

// Searches the top level only: entries of the submenus are not found and give null, as an unknown
// number does. Entries without data read as 0, so 0 must not be used as a command.
QAction* CScreenOCRDlg::SystemMenuAction(int commandId) const
{
    const auto actions = m_menuSystem.actions();
    for (QAction* action : actions) {
        if (action->data().toInt() == commandId)
            return action;
    }
    return nullptr;
}

void CScreenOCRDlg::contextMenuEvent(QContextMenuEvent* event)
{
    m_menuSystem.exec(event->globalPos());
}

void CScreenOCRDlg::SetTimer(int nIDEvent, int milliseconds)
{
    // The timer numbers run without gaps from 4711, so 4713 gives index 2. A number below the
    // first turns into a huge unsigned value, and the one comparison rejects it along with those
    // too high. A new timer needs the next number and a larger array.
    const auto index = static_cast<std::size_t>(nIDEvent - TIMER_START_SELECTION);
    if (index < m_timers.size())
        m_timers[index].start(milliseconds, Qt::PreciseTimer, this);
}

void CScreenOCRDlg::KillTimer(int nIDEvent)
{
    const auto index = static_cast<std::size_t>(nIDEvent - TIMER_START_SELECTION);
    if (index < m_timers.size())
        m_timers[index].stop();
}

bool CScreenOCRDlg::IsTimerActive(int nIDEvent) const
{
    const auto index = static_cast<std::size_t>(nIDEvent - TIMER_START_SELECTION);
    return index < m_timers.size() && m_timers[index].isActive();
}

// Turns the index back into the timer's number, the reverse of SetTimer(). A stopped timer has the
// id 0 and matches no event; timers that are not in the array belong to the base class.
void CScreenOCRDlg::timerEvent(QTimerEvent* event)
{
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        if (m_timers[i].timerId() == event->timerId()) {
            OnTimer(TIMER_START_SELECTION + static_cast<int>(i));
            return;
        }
    }
    QDialog::timerEvent(event);
}

// Takes the events of the region selection. A rest and a finished region carry their coordinates
// packed in two numbers, and the type test is what makes the cast to the region event valid, so
// whoever sends these types must use that class. A move in between drops the reading begun ahead,
// as its region no longer applies.
bool CScreenOCRDlg::event(QEvent* event)
{
    if (event->type() == Capture::CaptureDoneType()) {
        OnCaptureDone();
        return true;
    }
    if (event->type() == Capture::CaptureRestType()) {
        const auto* region = static_cast<Capture::CCaptureRegionEvent*>(event);
        OnCaptureRest(region->WParam(), region->LParam());
        return true;
    }
    if (event->type() == Capture::CaptureMovedType()) {
        m_pScan->DropReadAhead();
        return true;
    }
    if (event->type() == Capture::CaptureRegionType()) {
        const auto* region = static_cast<Capture::CCaptureRegionEvent*>(event);
        OnCaptureRegion(region->WParam(), region->LParam());
        return true;
    }
    return QDialog::event(event);
}
