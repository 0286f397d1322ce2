#!/usr/bin/env bash
# A recognised text stays on the clipboard after Quillion has exited, with no clipboard
# manager running to take it over.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"

expected="Hello clipboard world"
command -v convert >/dev/null || fail "ImageMagick's convert is missing"

# clipboard_text: what the clipboard offers as text now (empty when nothing).
clipboard_text() { timeout 5 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null | tr -d '\0'; }

# wait_clipboard <text> [seconds]
wait_clipboard() {
  local end=$((SECONDS + ${2:-20}))
  while [ $SECONDS -le $end ]; do
    [ "$(clipboard_text)" = "$1" ] && return 0
    sleep 0.2
  done
  return 1
}

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0"

convert -size 600x80 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
  -annotate +10+50 "$expected" "$TEST_WORK/text.png" || fail "could not render the picture"
xclip -selection clipboard -t image/png -i "$TEST_WORK/text.png" || fail "could not offer the picture"

start_quillion
win=$(wait_window Quillion 5) || fail "no window"
sleep 0.5
# The split button has the focus: Down opens the source menu, C picks the clipboard entry.
xdotool windowactivate --sync "$win" || fail "could not activate the window"
xdotool key --clearmodifiers Down
sleep 0.5
xdotool key --clearmodifiers c

wait_clipboard "$expected" 30 || fail "clipboard while running: '$(clipboard_text)'; log: $(cat "$TEST_WORK/quillion.out")"
sleep 0.5
windows=$(xdotool search --onlyvisible --name '^Quillion$' | wc -l)
[ "$windows" = 1 ] || fail "$windows windows named Quillion: a message box showed"
pass "recognised text on the clipboard while Quillion runs"

xdotool windowactivate --sync "$win" key Escape
# Waited for here, not in a command substitution: only this shell can reap its child.
for _ in $(seq 1 200); do
  kill -0 "$QPID" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$QPID" 2>/dev/null && fail "Quillion did not exit"
wait "$QPID"
code=$?
[ "$code" = 0 ] || fail "exit code $code; log: $(cat "$TEST_WORK/quillion.out")"
wait_clipboard "$expected" 5 || fail "clipboard after exit: '$(clipboard_text)'"
pass "text still on the clipboard after Quillion exited"
