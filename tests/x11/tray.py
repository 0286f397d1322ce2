#!/usr/bin/env python3
"""The desktop's side of a tray icon, for the whole-program tests, on the session bus.

  tray.py watcher <file>     a StatusNotifierWatcher with a host: writes each item that
                             registers to <file>, one line each (the bus name it gave)
  tray.py activate <item>    a left click on the item (StatusNotifierItem.Activate)
  tray.py labels <item>      the entries of the item's menu, one line each, submenus
                             indented by two spaces
  tray.py click <item> <label>  chooses the entry with that label (mnemonics left out)
"""
import sys

from gi.repository import Gio, GLib

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""


def watcher(path):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    items = []

    def call(connection, sender, obj, iface, method, params, invocation):
        if method == "RegisterStatusNotifierItem":
            service = params.unpack()[0]
            # An item may give its object path only; then its bus name is the caller's.
            name = sender if service.startswith("/") else service
            items.append(name)
            with open(path, "a") as out:
                out.write(name + "\n")
            connection.emit_signal(None, "/StatusNotifierWatcher", iface,
                                   "StatusNotifierItemRegistered", GLib.Variant("(s)", (name,)))
        invocation.return_value(None)

    def get(connection, sender, obj, iface, prop):
        if prop == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", items)
        if prop == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    bus.register_object("/StatusNotifierWatcher", info, call, get, None)
    loop = GLib.MainLoop()

    def acquired(*_):
        open(path, "a").close()

    Gio.bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher",
                                   Gio.BusNameOwnerFlags.NONE, acquired, lambda *_: loop.quit())
    loop.run()


def proxy(item, path, iface):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus, Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.DO_NOT_LOAD_PROPERTIES, None,
                                       item, path, iface, None)


def menu_path(item):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "Menu")),
                          None, Gio.DBusCallFlags.NONE, 5000, None)
    return reply.unpack()[0]


def layout(item):
    bus, menu = proxy(item, menu_path(item), "com.canonical.dbusmenu")
    # Every submenu as the host would open it, so that its entries are there.
    _, root = menu.call_sync("GetLayout", GLib.Variant("(iias)", (0, -1, [])),
                             Gio.DBusCallFlags.NONE, 5000, None).unpack()
    return menu, root


def entries(node, depth=0):
    node_id, props, children = node
    for child in children:
        child_id, child_props, grandchildren = child
        label = child_props.get("label", "").replace("_", "").replace("&", "")
        if child_props.get("type") == "separator":
            continue
        yield depth, child_id, label, child
        yield from entries(child, depth + 1)


def main():
    command = sys.argv[1]
    if command == "watcher":
        watcher(sys.argv[2])
    elif command == "activate":
        _, item = proxy(sys.argv[2], "/StatusNotifierItem", "org.kde.StatusNotifierItem")
        item.call_sync("Activate", GLib.Variant("(ii)", (10, 10)), Gio.DBusCallFlags.NONE,
                       5000, None)
    elif command == "labels":
        _, root = layout(sys.argv[2])
        for depth, _, label, _ in entries(root):
            print("  " * depth + label)
    elif command == "click":
        menu, root = layout(sys.argv[2])
        for _, entry_id, label, _ in entries(root):
            if label == sys.argv[3]:
                menu.call_sync("Event", GLib.Variant("(isvu)", (entry_id, "clicked",
                                                                GLib.Variant("i", 0), 0)),
                               Gio.DBusCallFlags.NONE, 5000, None)
                return 0
        print("no entry " + sys.argv[3], file=sys.stderr)
        return 1
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
