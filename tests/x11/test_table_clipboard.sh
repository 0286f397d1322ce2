#!/usr/bin/env bash
# A table read from a picture goes to the clipboard as plain text with tabs and as HTML
# with its cells, side by side; a text without rows of cells offers no HTML.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"

convert -size 700x160 xc:white -font DejaVu-Sans -pointsize 20 -fill black \
  -annotate +20+40 'Name' -annotate +260+40 'Owner' -annotate +460+40 'Modified' \
  -annotate +20+80 'report.pdf' -annotate +260+80 '2 MB' -annotate +460+80 'Monday' \
  -annotate +20+120 'notes.txt' -annotate +260+120 '14 KB' -annotate +460+120 'Today' \
  table.png || fail "could not render the table"
convert -size 600x60 xc:white -font DejaVu-Sans -pointsize 20 -fill black \
  -annotate +20+40 'Just one plain sentence here' plain.png || fail "could not render the text"
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"
start_quillion
wait_window Quillion 10 >/dev/null || fail "no main window"
sleep 0.5

targets() { timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null; }

xclip -selection clipboard -t image/png -i table.png || fail "could not offer the table"
timeout 60 "$QUILLION_BIN" --clipboard --print >print.out 2>print.err ||
  fail "reading the table ended with $?: $(cat print.err)"
[ "$(clipboard_text | head -n1)" = "$(printf 'Name\tOwner\tModified')" ] ||
  fail "plain text: $(clipboard_text | cat -A)"
targets | grep -qx "text/html" || fail "no text/html among $(targets | tr '\n' ' ')"
targets | grep -qx "UTF8_STRING" || fail "no plain text among $(targets | tr '\n' ' ')"
html=$(timeout 5 xclip -o -selection clipboard -t text/html)
[ "$(grep -o '<tr>' <<<"$html" | wc -l)" = 3 ] || fail "rows in the HTML: $html"
grep -qF '<tr><td>report.pdf</td><td>2 MB</td><td>Monday</td></tr>' <<<"$html" ||
  fail "cells in the HTML: $html"
pass "a table offers text/html with its cells and the plain text alike"

xclip -selection clipboard -t image/png -i plain.png || fail "could not offer the sentence"
timeout 60 "$QUILLION_BIN" --clipboard --print >print.out 2>print.err ||
  fail "reading the sentence ended with $?"
wait_clipboard_line "Just one plain sentence here" 10 || fail "sentence: $(clipboard_text)"
! targets | grep -qx "text/html" || fail "a plain sentence offers text/html"
pass "a text without cells offers only the plain text"
kill "$QPID"
wait "$QPID" 2>/dev/null
exit 0
