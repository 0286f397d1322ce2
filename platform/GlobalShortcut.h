#pragma once

#include <QKeySequence>
#include <QObject>

#include <memory>

namespace Platform {

/// One key that reaches the program wherever the focus is, for one action. X11 grabs it
/// on the root window; Wayland asks the desktop through its GlobalShortcuts portal, which
/// may ask the user first, so the answer to a binding comes as a signal.
class CGlobalShortcut : public QObject
{
    Q_OBJECT
public:
    enum class EBind
    {
        Bound,      ///< the key is the program's now (an empty sequence: no key is)
        Taken,      ///< another program holds the key
        NotOffered, ///< this desktop binds keys in its own settings only, or it refused
        Invalid,    ///< the key cannot be a shortcut here
    };

    /// Binds the keys in place of the ones bound before, or none for an empty sequence.
    /// BindDone tells the outcome, at once or once the desktop has answered; on any outcome
    /// other than Bound the keys bound before stay.
    virtual void Bind(const QKeySequence& keys) = 0;
    /// Whether this desktop lets a program bind a key at all.
    virtual bool Offered() const = 0;
    /// Whether a window that asks for a key must hold the keyboard: where other programs
    /// grab keys, a key one of them holds would never reach that window.
    virtual bool NeedsKeyboardGrab() const { return false; }
    /// The keys bound now.
    const QKeySequence& Keys() const { return m_keys; }

signals:
    void BindDone(Platform::CGlobalShortcut::EBind result);
    /// The key was pressed.
    void Activated();

protected:
    QKeySequence m_keys;
};

/// The implementation for the platform Qt runs on: a grab on X11, the portal on Wayland,
/// and elsewhere one that is never offered.
std::unique_ptr<CGlobalShortcut> CreateGlobalShortcut();

std::unique_ptr<CGlobalShortcut> CreateX11GlobalShortcut();
std::unique_ptr<CGlobalShortcut> CreatePortalGlobalShortcut();

} // namespace Platform
