#include "control/TrayIcon.h"

#include "control/ScreenOCRDlg.h"
#include "res/Texts.h"

#include <QEvent>
#include <QTimer>

CTrayIcon::CTrayIcon(CScreenOCRDlg& dialog) : m_dialog(dialog)
{
    BuildMenu();
    m_icon.setIcon(dialog.windowIcon());
    m_icon.setToolTip(Res::LoadString(Res::IDS_APP_NAME));
    m_icon.setContextMenu(&m_menu);
    connect(&m_icon, &QSystemTrayIcon::activated, this, &CTrayIcon::OnActivated);
    // The dialog rebuilds its language entries when the languages change; the tray's copy
    // follows.
    dialog.LanguageMenu().installEventFilter(this);
    m_icon.show();
}

CTrayIcon::~CTrayIcon()
{
    m_dialog.LanguageMenu().removeEventFilter(this);
    m_icon.hide();
}

bool CTrayIcon::Available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void CTrayIcon::BuildMenu()
{
    for (int id : {Res::ID_SOURCE_REGION, Res::ID_SOURCE_FOREGROUND, Res::ID_SOURCE_CLIPBOARD}) {
        QAction* action = m_menu.addAction(Res::MenuText(id));
        connect(action, &QAction::triggered, this, [this, id] { RunSource(id); });
    }
    // The dialog's own submenu: the same texts, kept in one place.
    m_menu.addMenu(&m_dialog.RecentMenu());
    m_menu.addSeparator();
    m_menuLanguage.setTitle(m_dialog.LanguageMenu().title());
    m_menu.addMenu(&m_menuLanguage);
    MirrorLanguages();
    m_menu.addSeparator();
    connect(m_menu.addAction(Res::LoadString(Res::IDS_SHOW_QUILLION)), &QAction::triggered, this,
            &CTrayIcon::ShowDialogRequested);
    connect(m_menu.addAction(Res::LoadString(Res::IDS_QUIT)), &QAction::triggered, this,
            &CTrayIcon::QuitRequested);
}

void CTrayIcon::MirrorLanguages()
{
    m_bMirrorQueued = false;
    // The dialog's own actions: choosing one here is choosing it in the dialog's menu,
    // which stores it and tells the engine.
    m_menuLanguage.clear();
    m_menuLanguage.addActions(m_dialog.LanguageMenu().actions());
}

bool CTrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved) &&
        !m_bMirrorQueued) {
        // Once for a whole rebuild, after it.
        m_bMirrorQueued = true;
        QTimer::singleShot(0, this, &CTrayIcon::MirrorLanguages);
    }
    return QObject::eventFilter(watched, event);
}

void CTrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        RunSource(Res::ID_SOURCE_REGION);
}

void CTrayIcon::RunSource(int commandId)
{
    // As the command channel: a scan or a modal window under way makes it wait for nothing.
    if (m_dialog.IsBusy())
        return;
    m_dialog.RunSource(commandId);
}

void CTrayIcon::ShowMessage(const QString& text)
{
    m_icon.showMessage(Res::LoadString(Res::IDS_APP_NAME), text, m_icon.icon(), 6000);
}
