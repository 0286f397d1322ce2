#include "platform/DesktopWindows.h"
#include "platform/X11Connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Platform {

namespace {

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

/// Qt's own connection when the application runs on xcb; null on any other platform.

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/// The first count 32-bit values of a property, or nothing when it is missing or shorter.
template <std::size_t count>
std::optional<std::array<std::uint32_t, count>>
Property(xcb_connection_t* connection, xcb_window_t window, const char* name, xcb_atom_t type)
{
    const xcb_atom_t atom = Atom(connection, name);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto cookie = xcb_get_property(connection, 0, window, atom, type, 0, count);
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != type ||
        xcb_get_property_value_length(reply.get()) < int(count * 4))
        return std::nullopt;
    std::array<std::uint32_t, count> values;
    std::memcpy(values.data(), xcb_get_property_value(reply.get()), count * 4);
    return values;
}

} // namespace

bool HasX11()
{
    return X11Connection() != nullptr;
}

WindowId ActiveWindow()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return 0;
    const auto active =
        Property<1>(connection, X11RootWindow(connection), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active ? (*active)[0] : 0;
}

std::optional<QRect> WindowFrameRect(WindowId window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || window == 0)
        return std::nullopt;
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return std::nullopt;
    // The window manager has reparented the window into its frame, so the geometry's
    // position is relative to the frame; the root coordinates come from the server.
    const xcb_window_t root = geometry->root;
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;

    QRect rect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // left, right, top, bottom
    if (const auto frame =
            Property<4>(connection, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL)) {
        const auto& [left, right, top, bottom] = *frame;
        rect.adjust(-int(left), -int(top), int(right), int(bottom));
    }
    return rect;
}

bool ActivateWindow(WindowId window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || window == 0)
        return false;
    const xcb_atom_t atom = Atom(connection, "_NET_ACTIVE_WINDOW");
    if (atom == XCB_ATOM_NONE)
        return false;

    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom;
    event.data.data32[0] = 2; // source indication: a pager, which window managers obey
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = XCB_NONE;
    const auto cookie = xcb_send_event_checked(connection, 0, X11RootWindow(connection),
                                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                               reinterpret_cast<const char*>(&event));
    // Waiting for the check also makes sure the request has left before a second start
    // ends its process right after this call.
    const Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
    return error == nullptr;
}

} // namespace Platform
