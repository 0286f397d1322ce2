#!/usr/bin/env bash
# Leaving without a trace: SIGTERM and SIGINT end Quillion like a normal exit (position
# saved, text handed on); pictures a killed run left in Quillion's own temporary folder go
# at the next start, files outside it are never touched.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
export TMPDIR="$TEST_WORK/tmp"
mkdir -p "$TMPDIR"
own="$TMPDIR/quillion-$(id -u)"
mkdir -m 700 "$own"
echo left >"$own/SCabc123"
echo theirs >"$TMPDIR/SCabc123"
echo theirs >"$own/notes.txt"

convert -size 640x60 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
  -annotate +10+40 "Signals end it like Esc does" text.png

# A picture another Quillion of this user (another session) is reading stays locked by
# it; a start clears only the unlocked ones.
echo busy >"$own/SCbusy99"
flock "$own/SCbusy99" sleep 600 </dev/null >/dev/null 2>&1 &
holder=$!
sleep 0.5
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0"
start_quillion
wait_window Quillion 10 >/dev/null || fail "no main window"
[ -e "$own/SCbusy99" ] || fail "a picture that another Quillion reads went at the start"
[ ! -e "$own/SCabc123" ] || fail "the leftover of a killed run is still there"
pkill -P "$holder" sleep
wait "$holder" 2>/dev/null
rm -f "$own/SCbusy99"
kill -TERM "$QPID"
wait_exit "$QPID" 10
echo left >"$own/SCabc123"
pass "a start clears what a killed run left, not what another Quillion reads"

for signal in TERM INT; do
  write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=140" "Y=120"
  start_quillion
  wait_window Quillion 10 >/dev/null || fail "no main window"
  [ ! -e "$own/SCabc123" ] || fail "the leftover of a killed run is still there"
  [ -e "$TMPDIR/SCabc123" ] && [ -e "$own/notes.txt" ] || fail "a file that is not ours went"
  xclip -selection clipboard -t image/png -i text.png
  timeout 60 "$QUILLION_BIN" --clipboard --print >read.txt || fail "the scan failed"
  kill -"$signal" "$QPID"
  wait_exit "$QPID" 10
  [ "$EXIT_CODE" = 0 ] || fail "SIG$signal: exit code $EXIT_CODE"
  [ -n "$(ini_value WindowPos X)" ] || fail "SIG$signal: the position was not saved"
  clipboard_text | grep -qF "Signals end it like Esc does" || fail "SIG$signal: the text went with the program"
  [ -z "$(ls "$own" | grep '^SC')" ] || fail "SIG$signal: a temporary picture stayed"
  echo left >"$own/SCabc123"
  pass "SIG$signal ends Quillion like a normal exit"
done

# A link in place of the folder is never used: the scan says why and writes nothing there.
rm -rf "$own"
mkdir "$TEST_WORK/elsewhere"
ln -s "$TEST_WORK/elsewhere" "$own"
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0"
start_quillion
win=$(wait_window Quillion 10) || fail "no main window"
xclip -selection clipboard -t image/png -i text.png
timeout 60 "$QUILLION_BIN" --clipboard --print >/dev/null &
printer=$!
box=$(wait_other_window "$QPID" "$win") || fail "no message about the temporary folder"
xdotool windowactivate --sync "$box" key Return
xdotool keyup Return
wait_exit "$printer" 20
[ -z "$(ls "$TEST_WORK/elsewhere")" ] || fail "a picture was written through the link"
kill "$QPID"; wait "$QPID" 2>/dev/null
pass "a link in place of the temporary folder is refused"
exit 0
