#!/usr/bin/env bash
# The inside of the session that with-sway.sh prepares: runs as the test user, under the
# private D-Bus session bus of dbus-run-session. Starts sway headless with two outputs and
# the screenshot portal, runs the test script, then stops everything it started, by PID and
# in reverse order, whatever happened.
#   session.sh <test script> [args...]
# Exit code: the test script's; 1 when the session itself could not be set up.
set -u
script=$1
shift
logs=$TEST_WORK/logs
mkdir -p "$logs"

started=() # PIDs in start order
test_pid=

# alive <pid>: whether the process still runs (this shell reaps its children itself, so an
# ended child is gone at once).
alive() { kill -0 "$1" 2>/dev/null; }

# stop <pid>: TERM, and KILL after 3 s if the process ignores it.
stop() {
  local pid=$1 i
  alive "$pid" || { wait "$pid" 2>/dev/null; return; }
  kill -TERM "$pid" 2>/dev/null
  for i in $(seq 1 60); do
    alive "$pid" || break
    sleep 0.05
  done
  alive "$pid" && kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

teardown() {
  local i
  trap - EXIT
  [ -n "$test_pid" ] && stop "$test_pid"
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    stop "${started[i]}"
  done
}
trap teardown EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

setup_failed() {
  echo "wayland session: $*" >&2
  exit 1
}

# wait_for <seconds> <pid> <what> <command...>: waits until the command succeeds, giving up
# early when the process it waits for has died.
wait_for() {
  local timeout=$1 pid=$2 what=$3
  shift 3
  local end=$((SECONDS + timeout))
  until "$@" >/dev/null 2>&1; do
    alive "$pid" || setup_failed "$what ended while starting; see its log in $logs"
    [ $SECONDS -ge $end ] && setup_failed "$what did not come up within $timeout s"
    sleep 0.05
  done
}

bus_name_owned() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q true
}

export XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland
unset WAYLAND_DISPLAY SWAYSOCK DISPLAY

# No bar, no wallpaper (swaybg would be a process this script does not know), no XWayland,
# and no window borders, so a window's content starts where sway says the window starts.
cat >"$TEST_WORK/sway.conf" <<'EOF'
output HEADLESS-1 mode 1920x1080 position 0 0
xwayland disable
default_border none
default_floating_border none
EOF
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$TEST_WORK/sway.conf" >"$logs/sway.log" 2>&1 &
sway_pid=$!
started+=("$sway_pid")

SWAYSOCK=$XDG_RUNTIME_DIR/sway-ipc.$(id -u).$sway_pid.sock
export SWAYSOCK
wayland_socket() {
  local s
  for s in "$XDG_RUNTIME_DIR"/wayland-*; do
    case $s in *.lock) continue ;; esac
    [ -S "$s" ] && { basename "$s"; return 0; }
  done
  return 1
}
wait_for 10 "$sway_pid" sway wayland_socket
WAYLAND_DISPLAY=$(wayland_socket)
export WAYLAND_DISPLAY
wait_for 10 "$sway_pid" sway swaymsg -t get_version

# The second monitor: headless outputs can only be added at run time.
swaymsg create_output >/dev/null || setup_failed "could not add a second output"
swaymsg output HEADLESS-2 enable mode 2560x1440 scale 2 position 1920 0 >/dev/null ||
  setup_failed "could not set up HEADLESS-2"
layout=$(swaymsg -r -t get_outputs | jq -r '[.[] | select(.active) | "\(.name) \(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height) \(.scale)"] | sort | join("; ")')
[ "$layout" = "HEADLESS-1 0,0 1920x1080 1; HEADLESS-2 1920,0 1280x720 2" ] ||
  setup_failed "unexpected outputs: $layout"

dbus-update-activation-environment WAYLAND_DISPLAY SWAYSOCK XDG_CURRENT_DESKTOP XDG_SESSION_TYPE ||
  setup_failed "could not pass the session's variables to the bus"

# The portals in this order: xdg-desktop-portal-wlr gives up at start without PipeWire, and
# xdg-desktop-portal looks for its backends only when it starts. It offers Screenshot only
# when some backend has the Access interface, which the wlr one lacks: hence the gtk one.
pipewire >"$logs/pipewire.log" 2>&1 &
pipewire_pid=$!
started+=("$pipewire_pid")
wait_for 10 "$pipewire_pid" pipewire test -S "$XDG_RUNTIME_DIR/pipewire-0"

/usr/libexec/xdg-desktop-portal-wlr >"$logs/portal-wlr.log" 2>&1 &
started+=($!)
wait_for 10 $! xdg-desktop-portal-wlr bus_name_owned org.freedesktop.impl.portal.desktop.wlr

NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory /usr/libexec/xdg-desktop-portal-gtk >"$logs/portal-gtk.log" 2>&1 &
started+=($!)
wait_for 10 $! xdg-desktop-portal-gtk bus_name_owned org.freedesktop.impl.portal.desktop.gtk

/usr/libexec/xdg-desktop-portal >"$logs/portal.log" 2>&1 &
QUILLION_PORTAL_PID=$!
started+=("$QUILLION_PORTAL_PID")
wait_for 10 "$QUILLION_PORTAL_PID" xdg-desktop-portal bus_name_owned org.freedesktop.portal.Desktop
export QUILLION_PORTAL_PID

echo "wayland session ready after $SECONDS s: $WAYLAND_DISPLAY, $layout" >"$logs/session.log"

# Run in the background and waited for, so a TERM or Ctrl+C reaching this shell runs the
# teardown at once.
bash "$script" "$@" &
test_pid=$!
wait "$test_pid"
code=$?
test_pid=
exit "$code"
