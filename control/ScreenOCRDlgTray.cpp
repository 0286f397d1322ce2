// The tray icon, the start at login and the keyboard shortcut for Select Region.
#include "control/ScreenOCRDlg.h"

#include "control/ShortcutDialog.h"
#include "control/TrayIcon.h"
#include "platform/Autostart.h"
#include "platform/Desktop.h"
#include "platform/GlobalShortcut.h"
#include "platform/ShortcutKeys.h"
#include "res/Texts.h"
#include "vob/Profile.h"

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kKeepInTray = QStringLiteral("KeepInTray");
const QString kShortcut = QStringLiteral("Shortcut");

} // namespace

void CScreenOCRDlg::SetGlobalShortcut(std::unique_ptr<Platform::CGlobalShortcut> shortcut)
{
    m_pShortcut = std::move(shortcut);
}

void CScreenOCRDlg::AddTrayEntries()
{
    m_bKeepInTray = m_pProfile->GetProfileInt(kSettings, kKeepInTray, 0) != 0;
    QAction* keep = m_menuSystem.addAction(Res::LoadString(Res::IDS_KEEP_IN_TRAY));
    keep->setData(IDM_KEEP_IN_TRAY);
    keep->setCheckable(true);
    keep->setChecked(m_bKeepInTray);
    QAction* login = m_menuSystem.addAction(Res::LoadString(Res::IDS_START_AT_LOGIN));
    login->setData(IDM_START_AT_LOGIN);
    login->setCheckable(true);
    // The entry is the file: one removed by hand, or by the desktop's settings, shows off.
    connect(&m_menuSystem, &QMenu::aboutToShow, login,
            [login] { login->setChecked(Platform::Autostart::IsEnabled()); });
    m_menuSystem.addAction(Res::LoadString(Res::IDS_KEYBOARD_SHORTCUT))
        ->setData(IDM_KEYBOARD_SHORTCUT);
}

void CScreenOCRDlg::SetUpTrayAndShortcut()
{
    if (!m_pShortcut)
        m_pShortcut = Platform::CreateGlobalShortcut();
    connect(m_pShortcut.get(), &Platform::CGlobalShortcut::Activated, this, [this] {
        // As a request on the command channel: a scan or a modal window under way wins.
        if (m_pProfile && !IsBusy())
            RunSource(Res::ID_SOURCE_REGION);
    });
    // A value that is no key, or no key for a shortcut, reads as none.
    const QKeySequence stored = QKeySequence::fromString(
        m_pProfile->GetProfileString(kSettings, kShortcut), QKeySequence::PortableText);
    if (!stored.isEmpty() && Platform::IsGlobalShortcutKey(stored[0])) {
        connect(
            m_pShortcut.get(), &Platform::CGlobalShortcut::BindDone, this,
            [this, stored](Platform::CGlobalShortcut::EBind result) {
                if (result == Platform::CGlobalShortcut::EBind::Taken)
                    SetStartHint(Res::LoadString(Res::IDS_SHORTCUT_LOST)
                                     .arg(stored.toString(QKeySequence::NativeText)));
            },
            Qt::SingleShotConnection);
        m_pShortcut->Bind(stored);
    }
    UpdateTray();
    if (m_bStartInTray && m_pTray)
        m_bInTray = true;
}

void CScreenOCRDlg::UpdateTray()
{
    const bool wanted = m_bKeepInTray || m_bStartInTray;
    if (!wanted) {
        if (!m_bInTray)
            m_pTray.reset();
        return;
    }
    if (m_pTray)
        return;
    if (!CTrayIcon::Available()) {
        // Said once a run; the window stays, and Esc ends the program as ever.
        if (!m_bToldNoTray) {
            m_bToldNoTray = true;
            const QString text = Res::LoadString(Res::IDS_NO_TRAY);
            if (isVisible())
                ShowHint(text);
            else
                SetStartHint(text);
        }
        return;
    }
    m_pTray = std::make_unique<CTrayIcon>(*this);
    connect(m_pTray.get(), &CTrayIcon::ShowDialogRequested, this, &CScreenOCRDlg::ShowFromTray);
    connect(m_pTray.get(), &CTrayIcon::QuitRequested, this, &CScreenOCRDlg::QuitRequested);
}

bool CScreenOCRDlg::KeepsInTray() const
{
    return (m_bKeepInTray || m_bStartInTray) && m_pTray;
}

void CScreenOCRDlg::HideToTray()
{
    HideHint();
    m_bInTray = true;
    hide();
}

void CScreenOCRDlg::ShowFromTray()
{
    // Asked for while a scan started from the tray runs: the dialog comes with its end.
    if (m_pScan && m_pScan->IsBusy()) {
        m_bInTray = false;
        return;
    }
    if (m_bInTray) {
        m_bInTray = false;
        show();
    }
    Platform::Desktop().BringToFront(*this, {});
}

void CScreenOCRDlg::OnKeepInTray()
{
    ToggleSetting(m_bKeepInTray, IDM_KEEP_IN_TRAY, kKeepInTray);
    UpdateTray();
}

void CScreenOCRDlg::OnStartAtLogin()
{
    QString error;
    if (!Platform::Autostart::SetEnabled(!Platform::Autostart::IsEnabled(), &error))
        ShowHint(Res::LoadString(Res::IDS_AUTOSTART_FAILED).arg(error));
    if (QAction* action = SystemMenuAction(IDM_START_AT_LOGIN))
        action->setChecked(Platform::Autostart::IsEnabled());
}

void CScreenOCRDlg::OnKeyboardShortcut()
{
    CShortcutDlg dialog(*m_pShortcut, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CheckStored(m_pProfile->WriteProfileString(kSettings, kShortcut,
                                               dialog.Keys().toString(QKeySequence::PortableText)));
}
