#!/usr/bin/env bash
# --print where standard output cannot take the text: closed (the display's connection must
# not take its place), a full disk, a reader that has gone. The scan ends, the clipboard
# gets the text, and a failed write is said on stderr with exit status 2.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"

expected="Please save your changes before you close this window."
convert -background white -fill black -font DejaVu-Sans -pointsize 20 label:"$expected" \
  -bordercolor white -border 20 sample.png || fail "could not render"
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0"

offer_picture() { xclip -selection clipboard -t image/png -i sample.png || fail "could not offer"; }

# print <how> <label>: --clipboard --print with standard output as <how> says; sets CODE.
print() {
  offer_picture
  case $1 in
  closed) timeout 60 "$QUILLION_BIN" --clipboard --print >&- 2>print.err ;;
  full) timeout 60 "$QUILLION_BIN" --clipboard --print >/dev/full 2>print.err ;;
  gone)
    # The reader ends at once, so the write meets a pipe with no reader.
    timeout 60 "$QUILLION_BIN" --clipboard --print 2>print.err | true
    CODE=${PIPESTATUS[0]}
    return
    ;;
  esac
  CODE=$?
}

# check <how> <code> <with instance|one-off>
check() {
  print "$1"
  [ "$CODE" = "$2" ] || fail "$3, standard output $1: exit $CODE: $(cat print.err)"
  if [ "$2" = 2 ]; then
    grep -q "could not be written to standard output" print.err ||
      fail "$3, standard output $1: no word on stderr: $(cat print.err)"
  fi
  wait_clipboard_line "$expected" 10 || fail "$3, standard output $1: clipboard: $(clipboard_text)"
  pass "$3, standard output $1: exit $2"
}

for how in closed:0 full:2 gone:2; do
  check "${how%%:*}" "${how##*:}" "one-off"
done

start_quillion
wait_window Quillion 10 >/dev/null || fail "no main window"
for how in closed:0 full:2 gone:2; do
  check "${how%%:*}" "${how##*:}" "with Quillion running"
done
kill "$QPID"
wait "$QPID" 2>/dev/null
exit 0
