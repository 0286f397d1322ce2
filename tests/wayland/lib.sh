# Helpers for the whole-program tests in the headless Wayland session of with-sway.sh;
# sourced by each test script. Coordinates are sway's layout coordinates (logical pixels):
# HEADLESS-1 is 0,0 1920x1080 at scale 1, HEADLESS-2 is 1920,0 1280x720 at scale 2.
# The session sets WAYLAND_DISPLAY, SWAYSOCK, DBUS_SESSION_BUS_ADDRESS, HOME and
# XDG_CONFIG_HOME (both private), TEST_WORK (a private folder; /tmp is private too) and
# QUILLION_PORTAL_PID (xdg-desktop-portal, see stop_portal).
set -u

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }
skip() { echo "SKIP: $*" >&2; exit 77; }

# Processes this test started; stopped when the script ends, so nothing outlives the test
# even when it fails half-way. A test that sets its own EXIT trap calls lib_cleanup in it.
LIB_PIDS=()
lib_cleanup() {
  local i
  for ((i = ${#LIB_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${LIB_PIDS[i]}" 2>/dev/null
  done
  return 0
}
trap lib_cleanup EXIT

# start_quillion [VAR=value...] [-- program arguments...]: starts the binary in the
# background with its output in $TEST_WORK/quillion.out, sets QPID. Qt picks its wayland
# platform plugin by itself in this session (there is no DISPLAY).
start_quillion() {
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    vars+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  env "${vars[@]}" "$QUILLION_BIN" "$@" >"$TEST_WORK/quillion.out" 2>&1 &
  QPID=$!
  LIB_PIDS+=("$QPID")
}

# wait_exit <pid> [seconds]: waits for the process and sets EXIT_CODE ("timeout" when it
# did not end). Call it directly, never in $(...): only this shell can collect its child.
wait_exit() {
  local pid=$1 timeout=${2:-5}
  local end=$((SECONDS + timeout))
  EXIT_CODE=timeout
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -gt $end ] && return 1
    sleep 0.05
  done
  wait "$pid"
  EXIT_CODE=$?
}

config_file() { echo "$XDG_CONFIG_HOME/Brantwick/Quillion.conf"; }

# write_config <lines...>: replaces the settings file.
write_config() {
  mkdir -p "$(dirname "$(config_file)")"
  printf '%s\n' "$@" >"$(config_file)"
}

# ini_value <section> <key>: reads one value of the settings file.
ini_value() {
  awk -F= -v s="[$1]" -v k="$2" '$0==s{f=1;next} /^\[/{f=0} f&&$1==k{print $2}' "$(config_file)"
}

# pid_windows <pid>: one line per window of that process:
#   con_id output x y width height fullscreen(0/1) floating(0/1) title
# with the content's place in layout coordinates (windows have no borders in this session).
pid_windows() {
  swaymsg -r -t get_tree | jq -r --argjson pid "$1" '
    .nodes[] | select(.type == "output") | .name as $output
    | (recurse(.nodes[]?, .floating_nodes[]?) | select(.pid? == $pid)) as $w
    | [$w.id, $output, $w.rect.x + $w.window_rect.x, $w.rect.y + $w.window_rect.y,
       $w.window_rect.width, $w.window_rect.height, $w.fullscreen_mode,
       (if $w.type == "floating_con" then 1 else 0 end), ($w.name // "")]
    | @tsv'
}

# wait_window_pid <pid> [seconds]: waits until the process has a window, prints its con_id
# (the first one when it has several).
wait_window_pid() {
  local pid=$1 timeout=${2:-10} line
  local end=$((SECONDS + timeout))
  while [ $SECONDS -le $end ]; do
    line=$(pid_windows "$pid" | head -n1)
    [ -n "$line" ] && { echo "${line%%$'\t'*}"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# window_geometry <pid>: "x y width height" of the process's first window.
window_geometry() { pid_windows "$1" | head -n1 | awk -F'\t' '{print $3, $4, $5, $6}'; }

# output_rect <name>: "x y width height" of an output in layout coordinates (logical pixels).
output_rect() {
  swaymsg -r -t get_outputs | jq -r --arg n "$1" '.[] | select(.name == $n) | .rect | "\(.x) \(.y) \(.width) \(.height)"'
}

# pointer_drag x1 y1 x2 y2 [steps]: presses the left button at x1,y1, moves to x2,y2 and
# releases, in layout coordinates. pointer_click x y, pointer_right_click x y and
# pointer_move x y likewise.
pointer_drag() {
  python3 "$QUILLION_SOURCE_DIR/tests/wayland/virtual_pointer.py" drag "$1" "$2" "$3" "$4" --steps "${5:-10}"
}
pointer_click() { python3 "$QUILLION_SOURCE_DIR/tests/wayland/virtual_pointer.py" click "$1" "$2"; }
pointer_right_click() { python3 "$QUILLION_SOURCE_DIR/tests/wayland/virtual_pointer.py" rightclick "$1" "$2"; }
pointer_move() { python3 "$QUILLION_SOURCE_DIR/tests/wayland/virtual_pointer.py" move "$1" "$2"; }

# focus_pid <pid>: gives the keyboard focus to the process's window. A window on the other
# output never gets it by itself.
focus_pid() { swaymsg "[pid=$1] focus" >/dev/null; }

# press_key <key> [pid]: focuses the window of pid (default: Quillion's) and presses the
# key; "ctrl+shift+c" holds modifiers (shift, ctrl, alt, logo, altgr). Keys are XKB names
# (Escape, Return, Down, c). wtype waits first: the compositor drops a key sent at once by a
# new virtual keyboard.
press_key() {
  local key=$1 pid=${2:-${QPID:-}} args=() mods=() mod
  if [ -n "$pid" ]; then
    focus_pid "$pid" || return 1
  fi
  while [[ $key == *+?* ]]; do
    mods+=("${key%%+*}")
    key=${key#*+}
  done
  for mod in "${mods[@]}"; do args+=(-M "$mod"); done
  args+=(-k "$key")
  for mod in "${mods[@]}"; do args+=(-m "$mod"); done
  wtype -s 150 "${args[@]}"
}

# show_image <png> <output> [x y]: shows the picture on the output in a borderless floating
# viewer window that covers it, the picture's top left corner on the output's pixel x,y
# (default 0,0), one picture pixel on one screen pixel, black around it; waits until the
# screen shows exactly that. Output pixels are device pixels: HEADLESS-2 has 2560x1440 of
# them in its 1280x720 layout area, so its pixel x,y lies at layout 1920+x/2,y/2. Sets
# VIEWER_PID. Floating rather than fullscreen: sway ends a fullscreen window when another
# window opens on its workspace, while a floating one stays above the tiled windows (so a
# program window opened later on that output lies beneath it).
show_image() {
  local png=$1 output=$2 px=${3:-0} py=${4:-0} x y w h ow oh line
  read -r x y w h <<<"$(output_rect "$output")"
  [ -n "${h:-}" ] || fail "show_image: no output $output"
  read -r ow oh <<<"$(swaymsg -r -t get_outputs | jq -r --arg n "$output" '.[] | select(.name == $n) | "\(.current_mode.width) \(.current_mode.height)"')"
  # The viewer centres what it shows: give it a picture of the output's size, so where each
  # pixel lands is known. The PPM copy is for the check below: grim writes the same format,
  # so a byte comparison does, fast even for a whole output.
  local shown=$TEST_WORK/shown-$output grabbed=$TEST_WORK/grabbed-$output.ppm
  convert "$png" -depth 8 -background black -alpha remove -alpha off -gravity NorthWest \
    -extent "${ow}x${oh}-${px}-${py}" -write "$shown.png" "$shown.ppm" ||
    fail "show_image: cannot read $png"
  imv-wayland -s none -b 000000 "$shown.png" >>"$TEST_WORK/viewer.out" 2>&1 &
  VIEWER_PID=$!
  LIB_PIDS+=("$VIEWER_PID")
  wait_window_pid "$VIEWER_PID" 10 >/dev/null || fail "show_image: the viewer showed no window"
  swaymsg "[pid=$VIEWER_PID] move to output $output, floating enable, border none," \
    "resize set width $w px height $h px, move absolute position $x $y" >/dev/null ||
    fail "show_image: sway could not place the viewer"
  local end=$((SECONDS + 10))
  while :; do
    line=$(pid_windows "$VIEWER_PID" | head -n1 | cut -f2-6 | tr '\t' ' ')
    [ "$line" = "$output $x $y $w $h" ] && break
    [ $SECONDS -gt $end ] && fail "show_image: viewer at '$line', wanted $output $x $y $w $h"
    sleep 0.05
  done
  # The viewer keeps the offset it chose for its first size, and centres the picture again
  # only when told to after it has taken its new size (which sway cannot tell): ask again
  # until the screen shows the picture.
  until imv-msg "$VIEWER_PID" reset && sleep 0.1 && grim -t ppm -o "$output" "$grabbed" &&
    cmp -s "$shown.ppm" "$grabbed"; do
    [ $SECONDS -gt $end ] && fail "show_image: $output does not show $png (see $grabbed)"
    sleep 0.1
  done
}

# grab_output <output> <png>: what the output shows, at its full resolution.
grab_output() { grim -o "$1" "$2"; }

# clipboard_text: the clipboard's text now (empty when nothing).
clipboard_text() { timeout 5 wl-paste -n -t text/plain 2>/dev/null; }

# wait_clipboard <text> [seconds]
wait_clipboard() {
  local end=$((SECONDS + ${2:-20}))
  while [ $SECONDS -le $end ]; do
    [ "$(clipboard_text)" = "$1" ] && return 0
    sleep 0.2
  done
  return 1
}

# clipboard_offer <file> <mime type>: puts the file on the clipboard (wl-copy serves it from
# the background until another client takes the clipboard or the session ends, when it
# complains of a broken pipe: hence its own log).
clipboard_offer() { wl-copy -t "$2" <"$1" 2>>"$TEST_WORK/logs/wl-copy.log"; }

bus_name_owned() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q true
}

# stop_portal: ends xdg-desktop-portal, for the "no screenshot portal" path. The session bus
# starts no services by itself, so it stays gone until start_portal.
stop_portal() {
  kill "$QUILLION_PORTAL_PID" 2>/dev/null || fail "stop_portal: the portal was not running"
  local end=$((SECONDS + 5))
  while bus_name_owned org.freedesktop.portal.Desktop; do
    [ $SECONDS -gt $end ] && fail "stop_portal: the portal still owns its name"
    sleep 0.05
  done
}

# start_portal: starts xdg-desktop-portal again (its backends never stopped) and waits for it.
start_portal() {
  /usr/libexec/xdg-desktop-portal >>"$TEST_WORK/logs/portal.log" 2>&1 &
  QUILLION_PORTAL_PID=$!
  LIB_PIDS+=("$QUILLION_PORTAL_PID")
  local end=$((SECONDS + 10))
  until bus_name_owned org.freedesktop.portal.Desktop; do
    kill -0 "$QUILLION_PORTAL_PID" 2>/dev/null || fail "start_portal: the portal ended at start"
    [ $SECONDS -gt $end ] && fail "start_portal: the portal did not come up"
    sleep 0.05
  done
}
