#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QString>

#include <cstdint>
#include <optional>

namespace Platform {

/// A key of a global shortcut as X11 names it: the keysym of its key and the core
/// modifier mask (Shift, Control, Mod1 for Alt, Mod4 for Super).
struct SX11Key
{
    std::uint32_t keysym = 0;
    std::uint16_t modifiers = 0;
};

/// The X11 form of the first key of the sequence; nothing for an empty sequence or a key
/// that has no keysym here (a modifier alone, a mouse button, an unknown key).
std::optional<SX11Key> X11KeyOf(const QKeySequence& keys);

/// The first key of the sequence written as the GlobalShortcuts portal takes a preferred
/// trigger ("SHIFT+LOGO+t": modifiers in capitals joined by "+", then the key's name);
/// empty when it has none.
QString PortalTrigger(const QKeySequence& keys);

/// Whether the key may be a global shortcut on its own: a key with Ctrl, Alt or Super,
/// or a function key and the like that typing never needs. A letter with only Shift
/// would take that capital letter from every program.
bool IsGlobalShortcutKey(QKeyCombination key);

} // namespace Platform
