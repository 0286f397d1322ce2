#pragma once

#include "platform/GlobalShortcut.h"

#include <QDialog>
#include <QKeySequence>

class QLabel;

/// Takes the keys for Select Region as they are pressed and has them bound: Esc cancels,
/// Backspace removes the shortcut. A key the desktop does not give is said in the dialog,
/// which stays open for other keys.
class CShortcutDlg : public QDialog
{
    Q_OBJECT
public:
    CShortcutDlg(Platform::CGlobalShortcut& shortcut, QWidget* parent = nullptr);

    /// The keys bound, once the dialog was accepted; empty when the shortcut was removed.
    const QKeySequence& Keys() const { return m_keys; }
    /// What the dialog says now beneath the keys (for the tests).
    QString StatusText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnBindDone(Platform::CGlobalShortcut::EBind result);
    void SetStatus(const QString& text);

    Platform::CGlobalShortcut& m_shortcut;
    QLabel* m_pKeysLabel = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    QKeySequence m_pending;
    QKeySequence m_keys;
    bool m_bWaiting = false;
    bool m_bOffered = false;
};
