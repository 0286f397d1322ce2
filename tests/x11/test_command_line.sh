#!/usr/bin/env bash
# The command line: a source given to a later start runs in the running Quillion; with none
# running, Quillion starts with it; --print writes the text and tells the outcome in its exit
# status; a busy instance says so; --help and --version answer in the desktop's language.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"

expected="The quick brown fox jumps over the lazy dog"

# ours: the ids of the Quillion processes of this test (other tests run beside it).
bin_real=$(readlink -f "$QUILLION_BIN")
ours() {
  local pid
  for pid in $(pgrep -f -- "$QUILLION_BIN"); do
    [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$bin_real" ] || continue
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" && echo "$pid"
  done
}
# overlay_of <pid>: prints the id of the process's window over the whole work area.
overlay_of() {
  local area id end=$((SECONDS + ${2:-10}))
  area=$(work_area)
  while [ $SECONDS -le $end ]; do
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      [ "$(window_geometry "$id")" = "$area" ] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  return 1
}
overlays() {
  local area pid id
  area=$(work_area)
  for pid in $(ours); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$(window_geometry "$id")" = "$area" ] && echo "$id"
    done
  done
}
drag_over_sample() {
  sleep 0.3
  xdotool mousemove $((tx + 2)) $((ty + 2)) mousedown 1
  sleep 0.1
  xdotool mousemove $((tx + 300)) $((ty + 30))
  sleep 0.1
  xdotool mousemove $((tx + 636)) $((ty + 57)) mouseup 1
}
escape() { xdotool key Escape; xdotool keyup Escape; }
wait_gone() {
  local end=$((SECONDS + ${2:-10}))
  while kill -0 "$1" 2>/dev/null; do
    [ $SECONDS -gt $end ] && return 1
    sleep 0.05
  done
}
wait_no_overlay() {
  local end=$((SECONDS + 5))
  while [ -n "$(overlays)" ]; do
    [ $SECONDS -gt $end ] && return 1
    sleep 0.05
  done
}

# --help and --version need no display and follow the desktop's language.
for lang in C.UTF-8 de_DE.UTF-8; do
  help=$(LANG=$lang LC_ALL= DISPLAY= "$QUILLION_BIN" --help) || fail "--help ($lang) failed"
  for option in --region --window --clipboard --print --help --version; do
    grep -q -- "$option" <<<"$help" || fail "--help ($lang) does not name $option"
  done
  version=$(LANG=$lang LC_ALL= DISPLAY= "$QUILLION_BIN" --version) || fail "--version ($lang) failed"
  grep -qx "Quillion  Version 2\.[0-9][0-9]\.[0-9][0-9][0-9]\.[0-9]*" <<<"$version" ||
    fail "--version ($lang) printed '$version'"
done
LANG=C.UTF-8 "$QUILLION_BIN" --help | grep -q "^Usage: quillion \[options\]" || fail "English usage"
LANG=de_DE.UTF-8 LC_ALL= "$QUILLION_BIN" --help | grep -q "^Aufruf: quillion \[Optionen\]" ||
  fail "German usage"
LANG=de_DE.UTF-8 LC_ALL= "$QUILLION_BIN" --nonsense >out.txt 2>err.txt
code=$?
[ "$code" = 2 ] || fail "an unknown option ended with $code"
[ ! -s out.txt ] || fail "an unknown option wrote to standard output"
grep -q "Unbekannte Option: --nonsense" err.txt || fail "German error: $(cat err.txt)"
grep -q "^Aufruf:" err.txt || fail "no usage after the error"
"$QUILLION_BIN" --print >/dev/null 2>&1
[ $? = 2 ] || fail "--print without a source is no usage error"
pass "--help, --version and usage errors in both languages"

convert -size 640x60 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
  -annotate +10+40 "$expected" text.png || fail "could not render the text"
display -borderwidth 0 -geometry +200+300 -title sample text.png &
sample=$(wait_window sample 10) || fail "the text window did not show"
read -r tx ty < <(xwininfo -id "$sample" |
  awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}END{print x, y}')
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"

# Quillion running: --region opens the overlay in the running process.
start_quillion
first=$QPID
win=$(wait_window Quillion 10) || fail "no main window"
sleep 0.5
offer_text "before"
timeout 10 "$QUILLION_BIN" --region >second.out 2>&1
code=$?
[ "$code" = 0 ] || fail "--region to the running Quillion ended with $code: $(cat second.out)"
overlay_of "$first" >/dev/null || fail "no overlay in the running Quillion"
[ "$(ours)" = "$first" ] || fail "processes after --region: $(ours | tr '\n' ' ')"
drag_over_sample
wait_clipboard_line "$expected" || fail "clipboard holds '$(clipboard_text)'"
wait_window Quillion 5 >/dev/null || fail "the dialog did not come back"
pass "--region runs in the running Quillion and the drag's text reaches the clipboard"

# --print waits for the scan and prints its text.
offer_text "before print"
timeout 60 "$QUILLION_BIN" --region --print >print.out 2>print.err &
printer=$!
overlay_of "$first" >/dev/null || fail "no overlay for --print"
drag_over_sample
wait_exit "$printer" 60
[ "$EXIT_CODE" = 0 ] || fail "--print ended with $EXIT_CODE: $(cat print.err)"
sed 's/[[:space:]]*$//' print.out | grep -qxF "$expected" || fail "--print printed '$(cat print.out)'"
[ "$(tail -c1 print.out | od -An -c | tr -d ' ')" = '\n' ] || fail "--print: no final newline"
wait_window Quillion 5 >/dev/null || fail "the dialog did not come back after --print"
pass "--region --print prints the text and ends with 0"

# Esc: nothing printed, exit status 1, the clipboard left alone.
offer_text "left alone"
timeout 60 "$QUILLION_BIN" --region --print >print.out 2>print.err &
printer=$!
overlay_of "$first" >/dev/null || fail "no overlay for --print and Esc"
sleep 0.3
escape
wait_exit "$printer" 20
[ "$EXIT_CODE" = 1 ] || fail "--print after Esc ended with $EXIT_CODE"
[ ! -s print.out ] || fail "--print after Esc printed '$(cat print.out)'"
[ "$(clipboard_text)" = "left alone" ] || fail "Esc changed the clipboard to '$(clipboard_text)'"
wait_window Quillion 5 >/dev/null || fail "the dialog did not come back after Esc"
pass "--region --print ends with 1 after Esc"

# A request during a selection is answered "busy" at once.
timeout 10 "$QUILLION_BIN" --region >/dev/null 2>&1 || fail "--region for the busy check failed"
overlay_of "$first" >/dev/null || fail "no overlay for the busy check"
start=$(date +%s%N)
timeout 10 "$QUILLION_BIN" --clipboard >busy.out 2>busy.err
code=$?
ms=$((($(date +%s%N) - start) / 1000000))
[ "$code" = 1 ] || fail "a request during a selection ended with $code"
[ "$(wc -l <busy.err)" = 1 ] && grep -q "busy" busy.err || fail "busy: '$(cat busy.err)'"
[ "$ms" -lt 3000 ] || fail "the busy answer took $ms ms"
[ "$(overlays | wc -l)" = 1 ] || fail "$(overlays | wc -l) overlays after a busy request"
escape
wait_no_overlay || fail "the overlay did not close"
pass "a request during a selection is answered busy ($ms ms)"

# After a kill -9 the socket is stale; --region starts a new Quillion with the overlay open.
kill -9 "$first"
wait "$first" 2>/dev/null
[ -S "$XDG_RUNTIME_DIR/Vob::CSingleInstance::quillion::Channel" ] || fail "no socket left behind"
"$QUILLION_BIN" --region >cold.out 2>&1 &
cold=$!
overlay_of "$cold" 15 >/dev/null || fail "--region with none running shows no overlay: $(cat cold.out)"
[ "$(ours)" = "$cold" ] || fail "processes after a cold --region: $(ours | tr '\n' ' ')"
escape
wait_window Quillion 5 >/dev/null || fail "the cold start's dialog did not come back"
# ... and serves later starts through the new socket.
timeout 10 "$QUILLION_BIN" --region >/dev/null 2>&1 || fail "--region to the new instance failed"
overlay_of "$cold" >/dev/null || fail "the new instance opened no overlay"
escape
wait_no_overlay || fail "the overlay of the new instance did not close"
kill "$cold"
wait_gone "$cold" || fail "the cold start did not end"
pass "after kill -9 a cold --region opens the overlay and serves later starts"

# Ten simultaneous starts with none running: one Quillion, one overlay.
pids=()
for i in $(seq 1 10); do
  "$QUILLION_BIN" --region >"many.$i.out" 2>&1 &
  pids+=($!)
done
end=$((SECONDS + 20))
while [ -z "$(overlays)" ] && [ $SECONDS -le $end ]; do sleep 0.1; done
running=()
for pid in "${pids[@]}"; do
  if wait_exit "$pid" 25; then
    case "$EXIT_CODE" in 0 | 1) ;; *) fail "a later start ended with $EXIT_CODE" ;; esac
  else
    running+=("$pid")
  fi
done
[ "${#running[@]}" = 1 ] || fail "${#running[@]} of ten starts kept running"
sleep 0.5
[ "$(ours)" = "${running[0]}" ] || fail "processes after ten starts: $(ours | tr '\n' ' ')"
[ "$(overlays | wc -l)" = 1 ] || fail "$(overlays | wc -l) overlays after ten starts"
escape
wait_window Quillion 5 >/dev/null || fail "the dialog did not come back after ten starts"
kill "${running[0]}"
wait_gone "${running[0]}" || fail "the survivor did not end"
pass "ten simultaneous --region leave one Quillion and one overlay"

# With none running, --print is a one-off: it prints the text and the program ends.
offer_text "before one-off"
"$QUILLION_BIN" --region --print >oneoff.out 2>oneoff.err &
oneoff=$!
overlay_of "$oneoff" 15 >/dev/null || fail "no overlay for the one-off --print: $(cat oneoff.err)"
drag_over_sample
wait_exit "$oneoff" 60
[ "$EXIT_CODE" = 0 ] || fail "the one-off --print ended with $EXIT_CODE: $(cat oneoff.err)"
sed 's/[[:space:]]*$//' oneoff.out | grep -qxF "$expected" || fail "one-off printed '$(cat oneoff.out)'"
wait_clipboard_line "$expected" 5 || fail "the one-off's text did not outlive it on the clipboard"
[ -z "$(ours)" ] || fail "the one-off left $(ours | tr '\n' ' ') running"
pass "a one-off --region --print prints, ends with 0 and leaves the text on the clipboard"

kill %1 2>/dev/null
exit 0
