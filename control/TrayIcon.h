#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

class CScreenOCRDlg;

/// The program's icon in the desktop's tray (a StatusNotifierItem where the panel hosts
/// them, an XEmbed icon elsewhere): a click starts Select Region, its menu offers the
/// sources, the reading languages, the dialog and the end of the program.
class CTrayIcon : public QObject
{
    Q_OBJECT
public:
    /// The icon of the dialog, shown at once; the dialog must outlive it.
    explicit CTrayIcon(CScreenOCRDlg& dialog);
    ~CTrayIcon() override;

    /// Whether the desktop has a tray to show an icon in now.
    static bool Available();
    /// Shows the text as the tray's notification.
    void ShowMessage(const QString& text);
    QMenu& Menu() { return m_menu; }

signals:
    void ShowDialogRequested();
    void QuitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The tray's menu from the dialog's entries: the one place that says what it holds.
    void BuildMenu();
    /// The dialog's reading languages, as its context menu has them now.
    void MirrorLanguages();
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void RunSource(int commandId);

    CScreenOCRDlg& m_dialog;
    QMenu m_menu;
    QMenu m_menuLanguage;
    QSystemTrayIcon m_icon;
    bool m_bMirrorQueued = false;
};
