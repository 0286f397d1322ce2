#include "control/ShortcutDialog.h"

#include "platform/ShortcutKeys.h"
#include "res/Texts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString KeysText(const QKeySequence& keys)
{
    return keys.isEmpty() ? Res::LoadString(Res::IDS_SHORTCUT_NONE)
                          : keys.toString(QKeySequence::NativeText);
}

} // namespace

CShortcutDlg::CShortcutDlg(Platform::CGlobalShortcut& shortcut, QWidget* parent)
    : QDialog(parent), m_shortcut(shortcut), m_keys(shortcut.Keys())
{
    setWindowTitle(Res::LoadString(Res::IDS_SHORTCUT_CAPTION));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(Res::LoadString(Res::IDS_SHORTCUT_PROMPT), this);
    layout->addWidget(prompt);
    m_pKeysLabel =
        new QLabel(Res::LoadString(Res::IDS_SHORTCUT_CURRENT).arg(KeysText(m_keys)), this);
    m_pKeysLabel->setObjectName(QStringLiteral("keys"));
    layout->addWidget(m_pKeysLabel);
    m_pStatusLabel = new QLabel(this);
    m_pStatusLabel->setObjectName(QStringLiteral("status"));
    m_pStatusLabel->setWordWrap(true);
    m_pStatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for the longest message from the start: a window manager may not let the
    // dialog grow once it shows.
    m_pStatusLabel->setMinimumHeight(fontMetrics().lineSpacing() * 4);
    m_pStatusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_pStatusLabel);
    connect(&m_shortcut, &Platform::CGlobalShortcut::BindDone, this, &CShortcutDlg::OnBindDone);
    // Where the desktop binds keys only in its own settings, the dialog says so at once.
    m_bOffered = m_shortcut.Offered();
    if (!m_bOffered)
        SetStatus(Res::LoadString(Res::IDS_SHORTCUT_NOT_OFFERED));
    setMinimumWidth(fontMetrics().averageCharWidth() * 56);
}

QString CShortcutDlg::StatusText() const
{
    return m_pStatusLabel->text();
}

void CShortcutDlg::SetStatus(const QString& text)
{
    m_pStatusLabel->setText(text);
    adjustSize();
}

void CShortcutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A key another program has grabbed would go to that program, never to the dialog,
    // which could not say that it is taken; the keyboard is the dialog's while it is open.
    // X11 grants the grab only to a window on the screen: once it is active, it is.
    if (isActiveWindow() && m_shortcut.NeedsKeyboardGrab())
        grabKeyboard();
}

void CShortcutDlg::hideEvent(QHideEvent* event)
{
    if (m_shortcut.NeedsKeyboardGrab())
        releaseKeyboard();
    QDialog::hideEvent(event);
}

bool CShortcutDlg::event(QEvent* event)
{
    // Tab and Backtab would move the focus before keyPressEvent sees them.
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::WindowActivate && m_shortcut.NeedsKeyboardGrab())
        grabKeyboard();
    return QDialog::event(event);
}

void CShortcutDlg::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->isAutoRepeat())
        return;
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (modifiers == Qt::NoModifier && key == Qt::Key_Escape) {
        reject();
        return;
    }
    if (!m_bOffered) {
        SetStatus(Res::LoadString(Res::IDS_SHORTCUT_NOT_OFFERED));
        return;
    }
    if (modifiers == Qt::NoModifier && key == Qt::Key_Backspace) {
        m_pending = QKeySequence();
    } else {
        const QKeyCombination combination(modifiers, Qt::Key(key));
        switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_AltGr:
            // Only the modifiers so far: the key with them comes next.
            return;
        default:
            break;
        }
        if (!Platform::IsGlobalShortcutKey(combination)) {
            SetStatus(Res::LoadString(Res::IDS_SHORTCUT_INVALID)
                          .arg(QKeySequence(combination).toString(QKeySequence::NativeText)));
            return;
        }
        m_pending = QKeySequence(combination);
        SetStatus(Res::LoadString(Res::IDS_SHORTCUT_WAITING).arg(KeysText(m_pending)));
    }
    m_bWaiting = true;
    m_shortcut.Bind(m_pending);
}

void CShortcutDlg::OnBindDone(Platform::CGlobalShortcut::EBind result)
{
    if (!m_bWaiting)
        return;
    m_bWaiting = false;
    switch (result) {
    case Platform::CGlobalShortcut::EBind::Bound:
        m_keys = m_pending;
        accept();
        return;
    case Platform::CGlobalShortcut::EBind::Taken:
        SetStatus(Res::LoadString(Res::IDS_SHORTCUT_TAKEN).arg(KeysText(m_pending)));
        return;
    case Platform::CGlobalShortcut::EBind::NotOffered:
        SetStatus(Res::LoadString(Res::IDS_SHORTCUT_NOT_OFFERED));
        return;
    case Platform::CGlobalShortcut::EBind::Invalid:
        SetStatus(Res::LoadString(Res::IDS_SHORTCUT_INVALID).arg(KeysText(m_pending)));
        return;
    }
}
