#!/usr/bin/env bash
# The Wayland session itself works as the Quillion tests expect: two outputs with their
# scales, pictures shown where asked, a screenshot portal that answers (and can be stopped),
# a pointer that drags and keys that arrive on both outputs, a clipboard. When this fails,
# the other Wayland tests' failures say nothing about Quillion.
source "$QUILLION_SOURCE_DIR/tests/wayland/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v wev >/dev/null || fail "wev is missing (tools/setup.sh test installs it)"

[ "$(id -u)" != 0 ] || fail "the session runs as root"
[ "$(stat -c %a "$XDG_RUNTIME_DIR")" = 700 ] || fail "XDG_RUNTIME_DIR is not private"

# --- outputs
outputs=$(swaymsg -r -t get_outputs | jq -r '.[] | select(.active) |
  "\(.name) \(.rect.x),\(.rect.y) \(.rect.width)x\(.rect.height) \(.current_mode.width)x\(.current_mode.height) \(.scale)"' | sort)
[ "$outputs" = "HEADLESS-1 0,0 1920x1080 1920x1080 1
HEADLESS-2 1920,0 1280x720 2560x1440 2" ] || fail "outputs: $outputs"
pass "two outputs, the second at scale 2"

# --- pictures on both outputs; show_image itself compares the screen with the picture
convert -size 1920x1080 xc:'#204080' -fill '#ff0000' -draw 'rectangle 0,0 99,99' \
  -fill '#00ff00' -draw 'rectangle 1820,980 1919,1079' one.png || fail "could not draw"
convert -size 2560x1440 xc:'#408020' -fill '#ffff00' -draw 'rectangle 0,0 199,199' \
  -fill '#0000ff' -draw 'rectangle 2360,1240 2559,1439' two.png || fail "could not draw"
show_image one.png HEADLESS-1
viewer_one=$VIEWER_PID
show_image two.png HEADLESS-2
viewer_two=$VIEWER_PID
for output in HEADLESS-1:1920x1080 HEADLESS-2:2560x1440; do
  grim -o "${output%%:*}" grab.png || fail "grim could not capture ${output%%:*}"
  size=$(identify -format '%wx%h' grab.png)
  [ "$size" = "${output#*:}" ] || fail "${output%%:*} captured at $size"
done
pass "pictures shown pixel for pixel on both outputs, grim captures each at its full size"

# --- the screenshot portal, called the way a program does: stay connected, and listen for
# the answer on the request object before calling.
portal_screenshot() {
  timeout 20 python3 - <<'EOF'
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
token = "quilliontest"
sender = bus.get_unique_name()[1:].replace(".", "_")
request = f"/org/freedesktop/portal/desktop/request/{sender}/{token}"
loop = GLib.MainLoop()
answer = []

def on_response(_bus, _sender, _path, _iface, _signal, params):
    code, results = params.unpack()
    answer.append((code, results.get("uri", "")))
    loop.quit()

bus.signal_subscribe(None, "org.freedesktop.portal.Request", "Response", request, None,
                     Gio.DBusSignalFlags.NONE, on_response)
options = {"handle_token": GLib.Variant("s", token), "interactive": GLib.Variant("b", False)}
bus.call_sync("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
              "org.freedesktop.portal.Screenshot", "Screenshot",
              GLib.Variant("(sa{sv})", ("", options)), GLib.VariantType("(o)"),
              Gio.DBusCallFlags.NO_AUTO_START, 5000, None)
GLib.timeout_add_seconds(10, loop.quit)
loop.run()
if not answer:
    sys.exit("no answer from the portal")
print(*answer[0])
EOF
}

answer=$(portal_screenshot) || fail "portal screenshot: $answer"
read -r code uri <<<"$answer"
[ "$code" = 0 ] || fail "portal answered $code"
file=${uri#file://}
[ -f "$file" ] || fail "the portal's picture $uri is missing"
size=$(identify -format '%wx%h' "$file")
# The whole layout at the largest scale: (1920 + 1280) * 2 by 1080 * 2.
[ "$size" = 6400x2160 ] || fail "portal picture of $size"
convert "$file" -crop 2560x1440+3840+0 +repage portal-two.png
compare -metric AE two.png portal-two.png null: 2>/dev/null ||
  fail "HEADLESS-2 in the portal's picture is not the shown picture"
rm -f "$file"
pass "the portal answers with the whole layout"

stop_portal
reply=$(timeout 5 gdbus call --session --dest org.freedesktop.portal.Desktop \
  --object-path /org/freedesktop/portal/desktop \
  --method org.freedesktop.portal.Screenshot.Screenshot '' "{'interactive': <false>}" 2>&1) &&
  fail "a stopped portal still answered: $reply"
[[ $reply == *ServiceUnknown* ]] || fail "no portal, but not ServiceUnknown: $reply"
start_portal
answer=$(portal_screenshot) || fail "restarted portal: $answer"
[ "${answer%% *}" = 0 ] || fail "restarted portal answered $answer"
rm -f "${answer#* file://}"
pass "a stopped portal stays away until started again"

# --- pointer and keys, on each output, seen by a client that prints what it receives
kill "$viewer_one" "$viewer_two"
# drag_and_keys <output> <x> <y>: a 600x400 event printer at layout x,y; a drag 50,50 ->
# 350,250 inside it, then Shift+a and Escape.
drag_and_keys() {
  local output=$1 x=$2 y=$3 log=wev-$1.out wev_pid events
  stdbuf -oL wev >"$log" 2>&1 &
  wev_pid=$!
  LIB_PIDS+=("$wev_pid")
  wait_window_pid "$wev_pid" 10 >/dev/null || fail "wev showed no window"
  swaymsg "[pid=$wev_pid] move to output $output, floating enable," \
    "resize set width 600 px height 400 px, move absolute position $x $y" >/dev/null
  local end=$((SECONDS + 5))
  until [ "$(window_geometry "$wev_pid")" = "$x $y 600 400" ]; do
    [ $SECONDS -gt $end ] && fail "wev at $(window_geometry "$wev_pid")"
    sleep 0.05
  done
  pointer_drag $((x + 50)) $((y + 50)) $((x + 350)) $((y + 250)) || fail "pointer drag on $output"
  press_key shift+a "$wev_pid" || fail "key on $output"
  press_key Escape "$wev_pid" || fail "key on $output"
  sleep 0.3
  kill "$wev_pid"
  # What a program needs to follow a drag, in this order: press where it began, moves,
  # release where it ended (surface coordinates, logical pixels; entering the surface
  # tells a position too).
  events=$(sed -n 's/.*wl_pointer\] //p' "$log" | awk '
    /^(enter|motion)/ {sub(/.*x, y: /, ""); at = $0; moves++; next}
    /^button/ && /pressed/ {print "press at " at; moves = 0}
    /^button/ && /released/ {print "release at " at " after " (moves > 1 ? "moves" : "no moves"); exit}')
  [ "$events" = "press at 50.000000, 50.000000
release at 350.000000, 250.000000 after moves" ] || fail "pointer events on $output: $events"
  grep -q 'depressed: 00000001: Shift' "$log" || fail "no Shift on $output"
  grep -A1 'state: 1 (pressed)' "$log" | grep -q 'sym: Escape' || fail "no Escape on $output"
}
drag_and_keys HEADLESS-1 100 100
drag_and_keys HEADLESS-2 2100 200
pass "drags and keys reach a client on both outputs"

# --- clipboard
text="Grüße ✓ — clipboard 42"
printf '%s' "$text" >text.txt
clipboard_offer text.txt text/plain || fail "wl-copy failed"
[ "$(clipboard_text)" = "$text" ] || fail "clipboard holds '$(clipboard_text)'"
pass "clipboard round trip"
