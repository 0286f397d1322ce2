/*
 * Asks the X server in two steps whether a clipboard manager runs: first for the selection's atom,
 * then for its owner. No connection or a failed reply counts as no.
 */
#include "platform/ClipboardManager.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace Platform {

bool HasClipboardManager()
{
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;

    static const char kName[] = "CLIPBOARD_MANAGER";
    // The length leaves out the closing zero: sizeof gives 18, so 17 is sent.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof(kName) - 1, kName), nullptr);
    if (atom == nullptr)
        return false;
    // only_if_exists: no such atom means nobody has ever claimed the selection.
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;

    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (owner == nullptr)
        return false;
    const bool hasOwner = owner->owner != XCB_WINDOW_NONE;
    // The caller owns xcb replies, so the answer is copied out before the free.
    std::free(owner);
    return hasOwner;
}

} // namespace Platform
