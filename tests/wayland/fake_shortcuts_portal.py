#!/usr/bin/env python3
"""A desktop portal for the shortcut test, in place of xdg-desktop-portal on the session bus:
GlobalShortcuts with the calls and signals Quillion uses (CreateSession, BindShortcuts,
Activated), and Screenshot through grim (so that the
overlay a shortcut opens has its picture).

  fake_shortcuts_portal.py <log> [accept|refuse]

Every call is written to <log> as one JSON object a line. BindShortcuts answers 0 (bound)
or, with "refuse", 1 (the user said no). Test controls, on org.example.FakePortal:
  Activate(s id)     the Activated signal for the session bound last
  SetMode(s mode)    accept or refuse from now on
"""
import json
import os
import subprocess
import sys
import time

from gi.repository import Gio, GLib

XML = """
<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" direction="in"/><arg type="a(sa{sv})" direction="in"/>
      <arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
    <method name="ListShortcuts">
      <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o"/><arg type="s"/><arg type="t"/><arg type="a{sv}"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Screenshot">
    <method name="Screenshot">
      <arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.example.FakePortal">
    <method name="Activate"><arg type="s" direction="in"/></method>
    <method name="SetMode"><arg type="s" direction="in"/></method>
  </interface>
</node>
"""
SESSION_XML = """
<node>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
  </interface>
</node>
"""

OBJECT = "/org/freedesktop/portal/desktop"
log_path = sys.argv[1]
state = {"mode": sys.argv[2] if len(sys.argv) > 2 else "accept", "bound": None, "shots": 0}
sessions = {}


def log(**entry):
    with open(log_path, "a") as out:
        out.write(json.dumps(entry) + "\n")


def sender_part(sender):
    return sender.lstrip(":").replace(".", "_")


def respond(connection, path, code, results):
    # After the method's own reply, as a real portal answers.
    def emit():
        connection.emit_signal(None, path, "org.freedesktop.portal.Request", "Response",
                               GLib.Variant("(ua{sv})", (code, results)))
        return False
    GLib.timeout_add(50, emit)


def session_call(connection, sender, path, iface, method, params, invocation):
    log(call="Close", session=path)
    registration = sessions.pop(path, None)
    if registration is not None:
        connection.unregister_object(registration)
    invocation.return_value(None)


def call(connection, sender, path, iface, method, params, invocation):
    args = params.unpack()
    if method == "CreateSession":
        options = args[0]
        request = "/org/freedesktop/portal/desktop/request/%s/%s" % (
            sender_part(sender), options.get("handle_token", "t%d" % len(sessions)))
        session = "/org/freedesktop/portal/desktop/session/%s/%s" % (
            sender_part(sender), options.get("session_handle_token", "s%d" % len(sessions)))
        info = Gio.DBusNodeInfo.new_for_xml(SESSION_XML).interfaces[0]
        sessions[session] = connection.register_object(session, info, session_call, None, None)
        log(call="CreateSession", session=session)
        invocation.return_value(GLib.Variant("(o)", (request,)))
        respond(connection, request, 0, {"session_handle": GLib.Variant("s", session)})
    elif method == "BindShortcuts":
        session, shortcuts, _parent, options = args
        request = "/org/freedesktop/portal/desktop/request/%s/%s" % (
            sender_part(sender), options.get("handle_token", "b"))
        log(call="BindShortcuts", session=session, mode=state["mode"],
            shortcuts=[[sid, {k: str(v) for k, v in props.items()}] for sid, props in shortcuts])
        invocation.return_value(GLib.Variant("(o)", (request,)))
        if state["mode"] == "accept" and session in sessions:
            state["bound"] = session
            bound = [(sid, {"description": GLib.Variant("s", props.get("description", "")),
                            "trigger_description":
                                GLib.Variant("s", props.get("preferred_trigger", ""))})
                     for sid, props in shortcuts]
            respond(connection, request, 0, {"shortcuts": GLib.Variant("a(sa{sv})", bound)})
        else:
            respond(connection, request, 1, {})
    elif method == "ListShortcuts":
        invocation.return_value(GLib.Variant("(o)", ("/org/freedesktop/portal/desktop/request/x/list",)))
    elif method == "Screenshot":
        options = args[1]
        request = "/org/freedesktop/portal/desktop/request/%s/%s" % (
            sender_part(sender), options.get("handle_token", "shot"))
        state["shots"] += 1
        picture = os.path.join(os.environ.get("TEST_WORK", "/tmp"), "fake-shot-%d.png" % state["shots"])
        code = subprocess.call(["grim", picture])
        log(call="Screenshot", picture=picture, grim=code)
        invocation.return_value(GLib.Variant("(o)", (request,)))
        if code == 0:
            respond(connection, request, 0, {"uri": GLib.Variant("s", "file://" + picture)})
        else:
            respond(connection, request, 2, {})
    elif method == "Activate":
        log(call="Activate", session=state["bound"], id=args[0])
        if state["bound"]:
            connection.emit_signal(None, OBJECT, "org.freedesktop.portal.GlobalShortcuts",
                                   "Activated",
                                   GLib.Variant("(osta{sv})", (state["bound"], args[0],
                                                              int(time.time() * 1000), {})))
        invocation.return_value(None)
    elif method == "SetMode":
        state["mode"] = args[0]
        invocation.return_value(None)


def get(connection, sender, path, iface, prop):
    return GLib.Variant("u", 1 if iface.endswith("GlobalShortcuts") else 2)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    node = Gio.DBusNodeInfo.new_for_xml(XML)
    for info in node.interfaces:
        bus.register_object(OBJECT, info, call, get, None)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop",
                                   Gio.BusNameOwnerFlags.NONE, None, lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
