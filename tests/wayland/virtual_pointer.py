#!/usr/bin/env python3
"""Drives a pointer on a wlroots compositor (sway) for the whole-program tests.

A headless seat has no pointer device, and moving sway's cursor through IPC never delivers
a held button to a client, so a drag cannot be done that way. This client creates a virtual
pointer through zwlr_virtual_pointer_manager_v1 instead; the client under test then sees a
real enter, press, motions and release. It speaks the Wayland wire protocol directly over
the compositor's socket so the tests need no Wayland binding for Python.

Usage (coordinates are in the compositor's layout, as swaymsg reports output rects):
  virtual_pointer.py drag X1 Y1 X2 Y2 [--steps N]
  virtual_pointer.py click X Y
  virtual_pointer.py rightclick X Y
  virtual_pointer.py move X Y
Exits 0 once the compositor has handled every request, 1 on any failure.
"""
import json
import os
import socket
import struct
import subprocess
import sys
import time

BTN_LEFT = 0x110
BTN_RIGHT = 0x111
PRESSED, RELEASED = 1, 0
# Long enough for a client to handle one event before the next arrives; without pauses a
# toolkit may merge the press into the first move or see the release before any move.
STEP_PAUSE = 0.03
SETTLE_PAUSE = 0.15


class WaylandError(Exception):
    pass


class Connection:
    def __init__(self):
        display = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        if not display.startswith("/"):
            runtime = os.environ.get("XDG_RUNTIME_DIR")
            if not runtime:
                raise WaylandError("XDG_RUNTIME_DIR is not set")
            display = os.path.join(runtime, display)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(display)
        self.next_id = 2  # 1 is wl_display
        self.buffer = b""
        self.globals = {}  # interface -> (name, version)
        self.registry = None

    def new_id(self):
        new = self.next_id
        self.next_id += 1
        return new

    def send(self, obj, opcode, payload=b""):
        size = 8 + len(payload)
        self.sock.sendall(struct.pack("<II", obj, (size << 16) | opcode) + payload)

    def read_event(self):
        while True:
            if len(self.buffer) >= 8:
                obj, word = struct.unpack_from("<II", self.buffer)
                size = word >> 16
                if len(self.buffer) >= size:
                    payload = self.buffer[8:size]
                    self.buffer = self.buffer[size:]
                    return obj, word & 0xFFFF, payload
            chunk = self.sock.recv(65536)
            if not chunk:
                raise WaylandError("the compositor closed the connection")
            self.buffer += chunk

    def roundtrip(self):
        """Waits until the compositor has handled every request sent so far."""
        callback = self.new_id()
        self.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        while True:
            obj, opcode, payload = self.read_event()
            if obj == 1 and opcode == 0:  # wl_display.error
                failed, code = struct.unpack_from("<II", payload)
                message = unpack_string(payload, 8)[0]
                raise WaylandError(f"protocol error on object {failed} (code {code}): {message}")
            if obj == self.registry and opcode == 0:  # wl_registry.global
                name = struct.unpack_from("<I", payload)[0]
                interface, offset = unpack_string(payload, 4)
                version = struct.unpack_from("<I", payload, offset)[0]
                self.globals[interface] = (name, version)
            if obj == callback and opcode == 0:  # wl_callback.done
                return

    def bind(self, interface, version):
        if interface not in self.globals:
            raise WaylandError(f"the compositor does not offer {interface}")
        name, offered = self.globals[interface]
        new = self.new_id()
        self.send(self.registry, 0,  # wl_registry.bind
                  struct.pack("<I", name) + pack_string(interface)
                  + struct.pack("<II", min(version, offered), new))
        return new


def pack_string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def unpack_string(payload, offset):
    length = struct.unpack_from("<I", payload, offset)[0]
    text = payload[offset + 4:offset + 4 + length - 1].decode()
    return text, offset + 4 + length + (-length % 4)


def layout_extent():
    """Width and height of the box around all active outputs, in layout coordinates: the
    compositor maps absolute motion onto that box."""
    outputs = json.loads(subprocess.check_output(["swaymsg", "-r", "-t", "get_outputs"]))
    rects = [o["rect"] for o in outputs if o.get("active")]
    if not rects:
        raise WaylandError("no active output")
    if min(r["x"] for r in rects) != 0 or min(r["y"] for r in rects) != 0:
        raise WaylandError("the layout does not start at 0,0")
    return (max(r["x"] + r["width"] for r in rects), max(r["y"] + r["height"] for r in rects))


class VirtualPointer:
    def __init__(self, conn, extent):
        self.conn = conn
        self.extent = extent
        conn.registry = conn.new_id()
        conn.send(1, 1, struct.pack("<I", conn.registry))  # wl_display.get_registry
        conn.roundtrip()
        seat = conn.bind("wl_seat", 1)
        manager = conn.bind("zwlr_virtual_pointer_manager_v1", 1)
        self.id = conn.new_id()
        conn.send(manager, 0, struct.pack("<II", seat, self.id))  # create_virtual_pointer
        conn.roundtrip()
        self.start = time.monotonic()

    def now(self):
        return int((time.monotonic() - self.start) * 1000) & 0xFFFFFFFF

    def frame(self):
        self.conn.send(self.id, 4)
        self.conn.roundtrip()

    def move(self, x, y):
        width, height = self.extent
        if not (0 <= x < width and 0 <= y < height):
            raise WaylandError(f"{x},{y} is outside the layout ({width}x{height})")
        self.conn.send(self.id, 1, struct.pack("<IIIII", self.now(), x, y, width, height))
        self.frame()

    def button(self, state, button=BTN_LEFT):
        self.conn.send(self.id, 2, struct.pack("<III", self.now(), button, state))
        self.frame()

    def destroy(self):
        self.conn.send(self.id, 8)
        self.conn.roundtrip()


def drag(pointer, x1, y1, x2, y2, steps):
    pointer.move(x1, y1)
    time.sleep(SETTLE_PAUSE)
    pointer.button(PRESSED)
    time.sleep(SETTLE_PAUSE)
    for step in range(1, steps + 1):
        pointer.move(x1 + (x2 - x1) * step // steps, y1 + (y2 - y1) * step // steps)
        time.sleep(STEP_PAUSE)
    time.sleep(SETTLE_PAUSE)
    pointer.button(RELEASED)
    time.sleep(SETTLE_PAUSE)


def main(argv):
    args = list(argv)
    steps = 10
    if "--steps" in args:
        at = args.index("--steps")
        steps = max(1, int(args[at + 1]))
        del args[at:at + 2]
    if not args:
        raise WaylandError(__doc__)
    command, numbers = args[0], [int(a) for a in args[1:]]
    expected = {"drag": 4, "click": 2, "rightclick": 2, "move": 2}
    if command not in expected or len(numbers) != expected[command]:
        raise WaylandError(__doc__)

    pointer = VirtualPointer(Connection(), layout_extent())
    if command == "drag":
        drag(pointer, *numbers, steps)
    elif command in ("click", "rightclick"):
        button = BTN_RIGHT if command == "rightclick" else BTN_LEFT
        pointer.move(*numbers)
        time.sleep(SETTLE_PAUSE)
        pointer.button(PRESSED, button)
        time.sleep(STEP_PAUSE)
        pointer.button(RELEASED, button)
        time.sleep(SETTLE_PAUSE)
    else:
        pointer.move(*numbers)
        time.sleep(SETTLE_PAUSE)
    pointer.destroy()


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except (WaylandError, OSError, ValueError, subprocess.CalledProcessError) as error:
        print(f"virtual_pointer: {error}", file=sys.stderr)
        sys.exit(1)
