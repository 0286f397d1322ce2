#!/usr/bin/env bash
# --print with --format tsv and json: the scan's words with their boxes in the picture's
# pixels, from a Quillion started for the scan and from the running one alike.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v jq >/dev/null || fail "jq is missing"

convert -size 700x80 xc:white -font DejaVu-Sans -pointsize 26 -fill black \
  -annotate +30+50 "Boxes for every word" words.png || fail "could not render the picture"
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"

# check_json <file>: the words, and a box that lies on its word's ink.
check_json() {
  jq -e '[.pages[0].lines[].words[].text] == ["Boxes", "for", "every", "word"]' "$1" >/dev/null ||
    fail "JSON words: $(cat "$1")"
  jq -e '.pages[0].width == 700 and .pages[0].height == 80' "$1" >/dev/null ||
    fail "JSON size: $(cat "$1")"
  read -r left top width height < <(jq -r '.pages[0].lines[0].words[0].box | "\(.left) \(.top) \(.width) \(.height)"' "$1")
  # "Boxes" starts near x = 30 and stands on the base line at y = 50.
  [ "$left" -ge 26 ] && [ "$left" -le 34 ] && [ $((top + height)) -ge 47 ] &&
    [ $((top + height)) -le 54 ] && [ "$width" -gt 60 ] ||
    fail "the box of 'Boxes' is $left $top $width $height"
}

# No Quillion running: this start reads the clipboard's picture and ends.
xclip -selection clipboard -t image/png -i words.png || fail "could not offer the picture"
timeout 60 "$QUILLION_BIN" --clipboard --print --format json >print.json 2>print.err
code=$?
[ "$code" = 0 ] || fail "--print --format json ended with $code: $(cat print.err)"
check_json print.json
pass "--print --format json from a Quillion started for the scan"

start_quillion
wait_window Quillion 10 >/dev/null || fail "no main window"
sleep 0.5
xclip -selection clipboard -t image/png -i words.png || fail "could not offer the picture again"
timeout 60 "$QUILLION_BIN" --clipboard --print --format tsv >print.tsv 2>print.err
code=$?
[ "$code" = 0 ] || fail "--print --format tsv to the running Quillion ended with $code: $(cat print.err)"
head -n1 print.tsv | grep -q "^page	block	line	word	left	top	width	height	confidence	text$" ||
  fail "TSV header: $(head -n1 print.tsv)"
[ "$(tail -n +2 print.tsv | cut -f10 | tr '\n' ' ')" = "Boxes for every word " ] ||
  fail "TSV words: $(cat print.tsv)"
# The clipboard holds the plain text, whatever the format printed.
wait_clipboard_line "Boxes for every word" 10 || fail "the clipboard holds '$(clipboard_text)'"
xclip -selection clipboard -t image/png -i words.png || fail "could not offer the picture a third time"
timeout 60 "$QUILLION_BIN" --clipboard --print --format json >print.json 2>print.err ||
  fail "--print --format json to the running Quillion ended with $?"
check_json print.json
pass "--print --format tsv and json from the running Quillion"

"$QUILLION_BIN" --region --format xml >/dev/null 2>err.txt
[ $? = 2 ] || fail "an unknown format is no usage error"
"$QUILLION_BIN" --region --format json >/dev/null 2>err.txt
[ $? = 2 ] || fail "--format without --print or --file is no usage error"
pass "--format is checked"
kill "$QPID"
wait "$QPID" 2>/dev/null
exit 0
