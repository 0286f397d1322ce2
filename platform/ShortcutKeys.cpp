/*
 * Translates the first key of a Qt key sequence for global shortcuts, into a keysym with modifier
 * mask for X11 or into trigger text for the portal, and decides which keys qualify. Both
 * translations try the table of named keys, then the function keys, then plain characters. They
 * differ in reach: punctuation and accented letters have an X11 form but no trigger text.
 * IsGlobalShortcutKey relies on X11KeyOf alone, so a key it accepts can still give an empty
 * PortalTrigger.
 */
#include "platform/ShortcutKeys.h"

#include <array>

namespace Platform {

namespace {

// One row serves both translations, so a key added to the table works for X11 and the portal at
// once.
struct SNamedKey
{
    Qt::Key key;
    std::uint32_t keysym;
    const char* name; // the keysym's name, as the portal's trigger text spells it
};

// Keys without a Latin-1 character of their own; letters, digits and punctuation are
// their own keysyms (the lower case letter for a letter).
constexpr std::array kNamedKeys{
    SNamedKey{Qt::Key_Space, 0x0020, "space"},
    SNamedKey{Qt::Key_Print, 0xff61, "Print"},
    SNamedKey{Qt::Key_Pause, 0xff13, "Pause"},
    SNamedKey{Qt::Key_ScrollLock, 0xff14, "Scroll_Lock"},
    SNamedKey{Qt::Key_Insert, 0xff63, "Insert"},
    SNamedKey{Qt::Key_Delete, 0xffff, "Delete"},
    SNamedKey{Qt::Key_Home, 0xff50, "Home"},
    SNamedKey{Qt::Key_End, 0xff57, "End"},
    SNamedKey{Qt::Key_PageUp, 0xff55, "Prior"},
    SNamedKey{Qt::Key_PageDown, 0xff56, "Next"},
    SNamedKey{Qt::Key_Left, 0xff51, "Left"},
    SNamedKey{Qt::Key_Up, 0xff52, "Up"},
    SNamedKey{Qt::Key_Right, 0xff53, "Right"},
    SNamedKey{Qt::Key_Down, 0xff54, "Down"},
    SNamedKey{Qt::Key_Tab, 0xff09, "Tab"},
    SNamedKey{Qt::Key_Return, 0xff0d, "Return"},
    SNamedKey{Qt::Key_Enter, 0xff8d, "KP_Enter"},
    SNamedKey{Qt::Key_Backspace, 0xff08, "BackSpace"},
    SNamedKey{Qt::Key_Escape, 0xff1b, "Escape"},
    SNamedKey{Qt::Key_Menu, 0xff67, "Menu"},
};

// The pointer leads into the constant table and stays valid; null means the key has no row.
const SNamedKey* FindNamed(int key)
{
    for (const SNamedKey& named : kNamedKeys) {
        if (named.key == key)
            return &named;
    }
    return nullptr;
}

// Qt numbers F1 to F35 without gaps, which lets the callers compute a function key's number by
// subtracting Key_F1.
bool IsFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

/// A printable key's keysym: Qt names letters by their capital, X11 by the small letter.
std::optional<std::uint32_t> LatinKeysym(int key)
{
    if (key < 0x20 || key > 0xff)
        return std::nullopt;
    if (key >= 'A' && key <= 'Z')
        return std::uint32_t(key - 'A' + 'a');
    // Latin-1's accented capitals lie 0x20 below their small letters, so 0xc4 becomes 0xe4. The
    // multiplication sign 0xd7 sits among them but has no small form and stays as it is.
    if (key >= 0xc0 && key <= 0xde && key != 0xd7)
        return std::uint32_t(key + 0x20);
    return std::uint32_t(key);
}

} // namespace

std::optional<SX11Key> X11KeyOf(const QKeySequence& keys)
{
    if (keys.isEmpty())
        return std::nullopt;
    // Only the first combination counts: "Ctrl+K, Ctrl+C" is treated as Ctrl+K. The check for
    // empty must come before this access.
    const QKeyCombination combination = keys[0];
    const int key = combination.key();
    // F5 is four after F1, so its keysym is 0xffbe + 4 = 0xffc2.
    SX11Key result;
    if (const SNamedKey* named = FindNamed(key))
        result.keysym = named->keysym;
    else if (IsFunctionKey(key))
        result.keysym = 0xffbe + std::uint32_t(key - Qt::Key_F1);
    else if (const std::optional<std::uint32_t> latin = LatinKeysym(key))
        result.keysym = *latin;
    else
        return std::nullopt;
    // The bits add up, so Ctrl+Shift gives 0x0005. Other Qt modifiers, such as the keypad flag,
    // leave no trace in the mask.
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier)
        result.modifiers |= 0x0001;
    if (modifiers & Qt::ControlModifier)
        result.modifiers |= 0x0004;
    if (modifiers & Qt::AltModifier)
        result.modifiers |= 0x0008;
    if (modifiers & Qt::MetaModifier)
        result.modifiers |= 0x0040;
    return result;
}

QString PortalTrigger(const QKeySequence& keys)
{
    if (keys.isEmpty())
        return {};
    const QKeyCombination combination = keys[0];
    const int key = combination.key();
    // The name stays empty-handed for punctuation and accented letters: the function then returns
    // an empty text, not a trigger without a key.
    QString name;
    if (const SNamedKey* named = FindNamed(key))
        name = QString::fromLatin1(named->name);
    else if (IsFunctionKey(key))
        name = QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    else if (key >= 'A' && key <= 'Z')
        name = QChar(char16_t(key - 'A' + 'a'));
    else if (key >= '0' && key <= '9')
        name = QChar(char16_t(key));
    else
        return {};
    // The modifiers come in this fixed order, and the letter stays small even with Shift:
    // Ctrl+Shift+A gives "CTRL+SHIFT+a".
    QString trigger;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        trigger += QStringLiteral("CTRL+");
    if (modifiers & Qt::AltModifier)
        trigger += QStringLiteral("ALT+");
    if (modifiers & Qt::ShiftModifier)
        trigger += QStringLiteral("SHIFT+");
    if (modifiers & Qt::MetaModifier)
        trigger += QStringLiteral("LOGO+");
    return trigger + name;
}

bool IsGlobalShortcutKey(QKeyCombination key)
{
    // A modifier or lock key alone is refused here, whatever modifiers come with it. The switch is
    // on int so that 0, no key at all, can be a case.
    switch (int(key.key())) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
    case 0:
        return false;
    default:
        break;
    }
    if (X11KeyOf(QKeySequence(key)) == std::nullopt)
        return false;
    // Shift is left out on purpose of the rule: Ctrl+A passes here, while Shift+A falls through to
    // the last test and fails, and Shift+F5 passes there.
    if (key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    return IsFunctionKey(key.key()) || key.key() == Qt::Key_Print || key.key() == Qt::Key_Pause ||
           key.key() == Qt::Key_ScrollLock;
}

} // namespace Platform
