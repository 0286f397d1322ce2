# Helpers for the whole-program tests; sourced by each test script.
set -u

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

# start_quillion [env assignments...]: starts the binary in the background, sets QPID.
start_quillion() {
  env "$@" "$QUILLION_BIN" >"$TEST_WORK/quillion.out" 2>&1 &
  QPID=$!
}

# wait_window <title> [seconds]: prints the id of the first visible window with that name.
wait_window() {
  local title=$1 timeout=${2:-5} id
  local end=$((SECONDS + timeout))
  while [ $SECONDS -le $end ]; do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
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

# ini_value <section> <key>: reads one value of the settings file.
ini_value() {
  awk -F= -v s="[$1]" -v k="$2" '$0==s{f=1;next} /^\[/{f=0} f&&$1==k{print $2}' "$(config_file)"
}

# write_config <lines...>: replaces the settings file.
write_config() {
  mkdir -p "$(dirname "$(config_file)")"
  printf '%s\n' "$@" >"$(config_file)"
}

# window_geometry <id>: prints "x y w h" of the window (without the window manager's frame)
# in root coordinates. (xdotool's getwindowgeometry adds the frame offset twice under a
# reparenting window manager, so xwininfo is asked instead.)
window_geometry() {
  xwininfo -id "$1" | awk -F: '/Absolute upper-left X/{x=$2}/Absolute upper-left Y/{y=$2}/^ *Width/{w=$2}/^ *Height/{h=$2}END{print x+0, y+0, w+0, h+0}'
}

# frame_origin <id>: prints "x y" of the window's frame (the window manager's decoration
# included) in root coordinates.
frame_origin() {
  local x y left top
  read -r x y _ _ < <(window_geometry "$1")
  read -r left _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  echo $((x - ${left:-0})) $((y - ${top:-0}))
}

# work_area: prints "x y w h" of the desktop's work area.
work_area() {
  xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',' | awk '{print $1, $2, $3, $4}'
}

# read_window_text <id>: the text of a window as the OCR command-line tool reads it from a
# screenshot (scaled up, as screen text is small).
read_window_text() {
  import -window "$1" png:- 2>/dev/null | convert png:- -resize 300% png:- |
    OMP_THREAD_LIMIT=1 tesseract stdin stdout 2>/dev/null
}

# clipboard_text: what the clipboard offers as text now (empty when nothing).
clipboard_text() { timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\0'; }

# offer_text <text>: puts a plain text on the clipboard, owned by xclip. xclip's parent
# returns before the child it leaves behind has taken the selection, so the old owner may
# still answer for a moment (more so on a loaded machine): wait for the new text.
offer_text() {
  printf '%s' "$1" | xclip -selection clipboard -i
  local end=$((SECONDS + 5))
  until [ "$(clipboard_text)" = "$1" ]; do
    [ $SECONDS -le $end ] || fail "could not put '$1' on the clipboard"
    sleep 0.1
  done
}

# wait_clipboard_line <text> [seconds]: waits until the clipboard holds a line that is the text.
wait_clipboard_line() {
  local end=$((SECONDS + ${2:-30}))
  while [ $SECONDS -le $end ]; do
    clipboard_text | sed 's/[[:space:]]*$//' | grep -qxF "$1" && return 0
    sleep 0.2
  done
  return 1
}

# wait_other_window <pid> <window> [seconds]: prints the id of a visible window of the
# process other than the given one (a message box beside the dialog).
wait_other_window() {
  local id end=$((SECONDS + ${3:-20}))
  while [ $SECONDS -le $end ]; do
    id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -vx "$2" | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# Debian's Python, which has GObject's bindings (python3-gi) for the D-Bus helpers, even
# where another python3 comes first on PATH.
if [ -x /usr/bin/python3 ]; then PYTHON_GI=/usr/bin/python3; else PYTHON_GI=python3; fi

# start_session_bus: a D-Bus session bus of this test's own, which starts no services by
# itself (a call to a missing service fails rather than starting the machine's), in
# DBUS_SESSION_BUS_ADDRESS; its PID in BUS_PID. stop_helpers ends it.
HELPER_PIDS=()
start_session_bus() {
  cat >"$TEST_WORK/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$TEST_WORK</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  : >"$TEST_WORK/bus.address"
  dbus-daemon --config-file="$TEST_WORK/bus.conf" --nofork --print-address=1 \
    >"$TEST_WORK/bus.address" 2>"$TEST_WORK/bus.log" &
  BUS_PID=$!
  HELPER_PIDS+=("$BUS_PID")
  local end=$((SECONDS + 10))
  until [ -s "$TEST_WORK/bus.address" ]; do
    [ $SECONDS -gt $end ] && fail "the session bus did not start: $(cat "$TEST_WORK/bus.log")"
    sleep 0.05
  done
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$TEST_WORK/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# stop_helpers: ends what start_session_bus and the tests' helpers started (HELPER_PIDS),
# the last first.
stop_helpers() {
  local i
  for ((i = ${#HELPER_PIDS[@]} - 1; i >= 0; i--)); do
    kill "${HELPER_PIDS[i]}" 2>/dev/null
  done
  return 0
}
