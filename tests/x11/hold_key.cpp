// Another X client for the shortcut test:
//   hold_key <keys>   grabs the keys ("Ctrl+Alt+J", Qt's portable text) on the root window,
//                     prints "held" and keeps them until it is ended
//   hold_key --state  prints the keyboard's modifier state now (NumLock is 16 on the
//                     usual keyboard map)
#include "platform/ShortcutKeys.h"

#include <QKeySequence>
#include <QString>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_key <keys> | --state\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "hold_key: no display\n");
        return 1;
    }
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    if (QString::fromLocal8Bit(argv[1]) == u"--state") {
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
        if (!reply)
            return 1;
        std::printf("%u\n", unsigned(reply->mask & 0xff));
        std::free(reply);
        return 0;
    }
    const auto key = Platform::X11KeyOf(
        QKeySequence::fromString(QString::fromLocal8Bit(argv[1]), QKeySequence::PortableText));
    if (!key) {
        std::fprintf(stderr, "hold_key: no such key %s\n", argv[1]);
        return 2;
    }
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (!mapping)
        return 1;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t keycode = 0;
    for (int i = 0; i < count && keycode == 0; ++i) {
        if (symbols[i * mapping->keysyms_per_keycode] == key->keysym)
            keycode = static_cast<xcb_keycode_t>(setup->min_keycode + i);
    }
    std::free(mapping);
    if (keycode == 0) {
        std::fprintf(stderr, "hold_key: no key code for %s\n", argv[1]);
        return 1;
    }
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_grab_key_checked(connection, 1, root, key->modifiers, keycode,
                                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error) {
        std::fprintf(stderr, "hold_key: the grab failed (error %d)\n", error->error_code);
        std::free(error);
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    // Events are read so that the server never waits for this client.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        std::free(event);
    return 0;
}
