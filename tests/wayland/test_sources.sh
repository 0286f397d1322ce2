#!/usr/bin/env bash
# The sources on Wayland, each started from the command line into the running Quillion, as
# a keyboard shortcut would: a region dragged on either output (the overlay covers the
# dialog's output, at scale 1 and at scale 2), the text outliving Quillion on the
# clipboard, Esc during a selection, a desktop without the screenshot portal, --print, and
# a picture on the clipboard.
source "$QUILLION_SOURCE_DIR/tests/wayland/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v tesseract >/dev/null || fail "tesseract is missing (it reads the message box)"

# One sentence per place, so that a text on the clipboard tells where it was read.
text_one="The quick brown fox jumps over the lazy dog"
text_two="Pack my box with five dozen liquor jugs"
text_clip="Sphinx of black quartz judge my vow"
# render <text> <png>: black on white, 30 px high letters, 760x80 pixels. On HEADLESS-2 the
# picture's pixels are device pixels: 380x40 in layout coordinates, still 30 px letters in
# the overlay's picture, which is cut at the output's own resolution.
# Eight bits a channel: show_image compares the screen with the picture byte for byte, and
# edge pixels of the text would otherwise keep shades between two 8-bit values.
render() {
  convert -size 760x80 xc:white -font DejaVu-Sans -pointsize 30 -fill black \
    -annotate +12+52 "$1" -depth 8 "$2" || fail "could not render '$1'"
}
render "$text_one" one.png
render "$text_two" two.png
render "$text_clip" clip.png
# Each picture at output pixel 200,300 (HEADLESS-1) and 400,600 (HEADLESS-2, which is layout
# 2120,300): a drag from just inside one corner to just inside the opposite one.
show_image one.png HEADLESS-1 200 300
viewer_one=$VIEWER_PID
show_image two.png HEADLESS-2 400 600
drag_one=(202 302 958 378)
drag_two=(2122 302 2498 338)

# wait_clipboard_line <text> [seconds]: the clipboard holds the text, give or take
# whitespace at the ends of its lines (the recognised text ends with a line break).
wait_clipboard_line() {
  local end=$((SECONDS + ${2:-20}))
  while [ $SECONDS -le $end ]; do
    clipboard_text | sed 's/[[:space:]]*$//' | grep -qxF "$1" && return 0
    sleep 0.2
  done
  return 1
}

# offer_text <text>: some text of somebody else's on the clipboard.
offer_text() {
  printf '%s' "$1" >offered.txt
  clipboard_offer offered.txt text/plain || fail "wl-copy could not offer '$1'"
  [ "$(clipboard_text)" = "$1" ] || fail "could not put '$1' on the clipboard"
}

# now_ms: the wall clock in milliseconds, without starting a process.
now_ms() {
  local t=${EPOCHREALTIME//[!0-9]/}
  echo $((t / 1000))
}

# wait_overlay <output>: waits until Quillion has a full-screen window over exactly that
# output and the output shows it; sets OVERLAY_MS, the time since REQUEST_MS. Fails when it
# appears anywhere else.
wait_overlay() {
  local output=$1 rect end=$((SECONDS + 15)) line
  rect=$(output_rect "$output" | tr ' ' '\t')
  while [ $SECONDS -le $end ]; do
    line=$(pid_windows "$QPID" | awk -F'\t' '$7 == 1' | cut -f2-6)
    if [ -n "$line" ]; then
      OVERLAY_MS=$(($(now_ms) - REQUEST_MS))
      [ "$line" = "$output"$'\t'"$rect" ] ||
        fail "overlay at '$(tr '\t' ' ' <<<"$line")', wanted $output $(tr '\t' ' ' <<<"$rect")"
      wait_veiled "$output"
      return 0
    fi
    kill -0 "$QPID" 2>/dev/null || fail "Quillion ended; log: $(cat quillion.out)"
    sleep 0.02
  done
  fail "no overlay on $output; Quillion's windows: $(pid_windows "$QPID" | tr '\t\n' ' ;')"
}

# wait_veiled <output>: waits until the output's bottom right corner, black around the
# picture the viewer shows, is veiled by the overlay. sway lists the overlay's window before
# its first frame is on the output; a press that comes earlier goes to the window below,
# and so do the drag and the release that follow it.
wait_veiled() {
  local x y w h red end=$((SECONDS + 5))
  read -r x y w h <<<"$(output_rect "$1")"
  while [ $SECONDS -le $end ]; do
    red=$(grim -t ppm -g "$((x + w - 20)),$((y + h - 20)) 1x1" - 2>/dev/null | tail -c 3 | od -An -tu1 |
      awk '{print $1}')
    [ "${red:-0}" -gt 60 ] && return 0
    sleep 0.02
  done
  fail "$1 shows no veil: the overlay's window is listed, its picture not on the output"
}

# wait_dialog_alone: waits until Quillion shows one window, the dialog, and it is not full
# screen: the dialog is back and no overlay stays. Prints the window's output.
wait_dialog_alone() {
  local end=$((SECONDS + 10)) lines
  while [ $SECONDS -le $end ]; do
    lines=$(pid_windows "$QPID")
    if [ "$(wc -l <<<"$lines")" = 1 ] && [ "$(cut -f7 <<<"$lines")" = 0 ] &&
      [ "$(cut -f5-6 <<<"$lines")" = "$DIALOG_SIZE" ]; then
      cut -f2 <<<"$lines"
      return 0
    fi
    sleep 0.05
  done
  echo "windows: $(tr '\t\n' ' ;' <<<"$lines")"
  return 1
}

# region <output>: asks the running Quillion for a region from a second process, which
# hands the request over and ends at once; then waits for the overlay on the output.
region() {
  REQUEST_MS=$(now_ms)
  timeout 10 "$QUILLION_BIN" --region >second.out 2>&1
  local code=$?
  [ "$code" = 0 ] || fail "quillion --region ended with $code: $(cat second.out)"
  wait_overlay "$1"
}

# move_dialog <output>: puts the dialog on the output and waits until sway says it is there.
move_dialog() {
  swaymsg "[pid=$QPID] move to output $1" >/dev/null || fail "sway could not move the dialog"
  local end=$((SECONDS + 5))
  until [ "$(pid_windows "$QPID" | cut -f2)" = "$1" ]; do
    [ $SECONDS -gt $end ] && fail "the dialog is not on $1: $(pid_windows "$QPID" | tr '\t\n' ' ;')"
    sleep 0.05
  done
  # Qt learns of the move from the compositor's events for the window's surface.
  sleep 0.3
}

# quillion_up: starts Quillion and waits for its dialog; sets DIALOG_SIZE, which tells the
# dialog from Quillion's other windows.
quillion_up() {
  start_quillion
  wait_window_pid "$QPID" 10 >/dev/null || fail "no dialog; log: $(cat quillion.out)"
  DIALOG_SIZE=$(pid_windows "$QPID" | head -n1 | cut -f5-6)
  sleep 0.5
}

# quillion_down: Esc on the dialog ends Quillion, which must end well.
quillion_down() {
  press_key Escape || fail "could not press Esc on the dialog"
  wait_exit "$QPID" 10 || fail "Quillion did not exit"
  [ "$EXIT_CODE" = 0 ] || fail "Quillion ended with $EXIT_CODE; log: $(cat quillion.out)"
}

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0"
quillion_up

# --- a region on each output; the overlay covers the dialog's output.
for place in one two; do
  if [ $place = one ]; then
    output=HEADLESS-1 drag=("${drag_one[@]}") expected=$text_one
  else
    output=HEADLESS-2 drag=("${drag_two[@]}") expected=$text_two
  fi
  move_dialog "$output"
  offer_text "before region $place"
  region "$output"
  echo "overlay on $output after $OVERLAY_MS ms"
  pointer_drag "${drag[@]}" || fail "$output: the pointer could not drag"
  wait_clipboard_line "$expected" ||
    fail "$output: the clipboard holds '$(clipboard_text)'; log: $(cat quillion.out)"
  back=$(wait_dialog_alone) || fail "$output: the dialog did not come back alone; $back"
  pass "--region on $output: full-screen overlay there, the dragged text on the clipboard"
done

# --- the Wayland clipboard dies with its owner: wl-copy must serve the text on.
quillion_down
sleep 0.5
wait_clipboard_line "$text_two" 5 || fail "after exit the clipboard holds '$(clipboard_text)'"
pass "the text stays on the clipboard after Quillion has exited"
quillion_up

# --- Esc during a selection.
move_dialog HEADLESS-2
offer_text "left alone"
region HEADLESS-2
pointer_move 2300 500 || fail "the pointer could not move"
press_key Escape || fail "could not press Esc"
back=$(wait_dialog_alone) || fail "Esc: the dialog did not come back alone; $back"
sleep 0.5
[ "$(clipboard_text)" = "left alone" ] || fail "Esc: the clipboard holds '$(clipboard_text)'"
pass "Esc closes the overlay, brings the dialog back and leaves the clipboard alone"

# --- no screenshot portal: a message box says so, and after it the dialog is back alone.
stop_portal
timeout 10 "$QUILLION_BIN" --region >second.out 2>&1 ||
  fail "quillion --region without a portal ended with $?: $(cat second.out)"
end=$((SECONDS + 10))
box=
while [ -z "$box" ]; do
  [ $SECONDS -gt $end ] && fail "no message box; windows: $(pid_windows "$QPID" | tr '\t\n' ' ;')"
  sleep 0.05
  windows=$(pid_windows "$QPID")
  awk -F'\t' '$7 == 1' <<<"$windows" | grep -q . && fail "an overlay opened without a portal"
  # The dialog is back beside it; the box is the other window.
  box=$(awk -F'\t' -v size="$DIALOG_SIZE" '$5 "\t" $6 != size' <<<"$windows" | head -n1)
done
IFS=$'\t' read -r box_id _ bx by bw bh _ _ box_title <<<"$box"
[ "$box_title" = Quillion ] || fail "the message box is titled '$box_title'"
# Read as the user sees it; its text may come a frame after the window.
for try in 1 2 3; do
  sleep 0.3
  grim -g "$bx,$by ${bw}x$bh" box.png || fail "grim could not capture the message box"
  box_text=$(convert box.png -resize 300% png:- |
    OMP_THREAD_LIMIT=1 tesseract stdin stdout 2>/dev/null | tr '\n' ' ')
  grep -qi "no screenshot portal" <<<"$box_text" && break
  [ $try = 3 ] && fail "the message box reads '$box_text'"
done
swaymsg "[con_id=$box_id] focus" >/dev/null || fail "could not focus the message box"
wtype -s 150 -k Return || fail "could not press Enter"
back=$(wait_dialog_alone) || fail "no portal: the dialog did not come back alone; $back"
pass "without a portal a message box says so; after Enter the dialog is back, no overlay"
start_portal

# --- --print: the dragged text on standard output, exit status 0.
move_dialog HEADLESS-1
offer_text "before print"
REQUEST_MS=$(now_ms)
timeout 60 "$QUILLION_BIN" --region --print >print.out 2>print.err &
printer=$!
wait_overlay HEADLESS-1
pointer_drag "${drag_one[@]}" || fail "--print: the pointer could not drag"
wait_exit "$printer" 60
[ "$EXIT_CODE" = 0 ] || fail "--print ended with $EXIT_CODE: $(cat print.err)"
sed 's/[[:space:]]*$//' print.out | grep -qxF "$text_one" ||
  fail "--print printed '$(cat print.out)'"
[ "$(tail -c1 print.out | od -An -c | tr -d ' ')" = '\n' ] || fail "--print: no final line break"
back=$(wait_dialog_alone) || fail "--print: the dialog did not come back alone; $back"
pass "--region --print prints the dragged text and ends with 0"

# --- a picture on the clipboard, read with --print as well: that tells a picture not read
# from a text not delivered. Started from a shortcut, Quillion has had no input since the
# picture came; with the dialog in front, and with another program in front.
# clipboard_source <what>
clipboard_source() {
  clipboard_offer clip.png image/png || fail "wl-copy could not offer the picture"
  timeout 30 "$QUILLION_BIN" --clipboard --print >print.out 2>print.err
  local code=$?
  [ "$code" = 0 ] ||
    fail "$1: quillion --clipboard --print ended with $code (1: no text): $(cat print.err)"
  sed 's/[[:space:]]*$//' print.out | grep -qxF "$text_clip" ||
    fail "$1: --clipboard read '$(cat print.out)' from the picture"
  wait_clipboard_line "$text_clip" 5 || fail "$1: the picture was read, but the clipboard" \
    "holds '$(clipboard_text)' (offered: $(wl-paste -l 2>/dev/null | tr '\n' ' '))"
}
focus_pid "$QPID"
clipboard_source "dialog in front"
pass "--clipboard with the dialog in front puts the picture's text on the clipboard"
focus_pid "$viewer_one"
clipboard_source "another program in front"
pass "--clipboard with another program in front puts the picture's text on the clipboard"

# --- a table: its text keeps the tabs between its cells. With another program in front the
# text goes through wl-copy, which serves one content for every type it offers, so the HTML
# form of the cells is not offered then (see the README).
convert -size 700x160 xc:white -font DejaVu-Sans -pointsize 20 -fill black \
  -annotate +20+40 'Name' -annotate +260+40 'Owner' -annotate +460+40 'Modified' \
  -annotate +20+80 'report.pdf' -annotate +260+80 '2 MB' -annotate +460+80 'Monday' \
  -annotate +20+120 'notes.txt' -annotate +260+120 '14 KB' -annotate +460+120 'Today' \
  table.png || fail "could not render the table"
clipboard_offer table.png image/png || fail "wl-copy could not offer the table"
timeout 30 "$QUILLION_BIN" --clipboard --print >print.out 2>print.err ||
  fail "the table: --clipboard --print ended with $?: $(cat print.err)"
wait_clipboard_line "$(printf 'Name\tOwner\tModified')" 5 ||
  fail "the table's text on the clipboard: $(clipboard_text | cat -A); printed: $(cat -A print.out); offered: $(wl-paste -l | tr "\n" " ")"
types=$(wl-paste -l 2>/dev/null | tr '\n' ' ')
grep -q "text/plain" <<<"$types" || fail "the table's text is not offered as text/plain: $types"
! grep -q "text/html" <<<"$types" || fail "wl-copy now offers text/html ($types): the README says it does not"
pass "a table's text keeps its tabs on the Wayland clipboard, as plain text ($types)"

# A table dragged over on the screen: right after that input, Quillion's own data device
# may offer the cells as HTML beside the text; what this session lets it do is listed.
show_image table.png HEADLESS-1 200 500
viewer_table=$VIEWER_PID
move_dialog HEADLESS-1
region HEADLESS-1
pointer_drag 202 502 898 658 || fail "the table: the pointer could not drag"
wait_clipboard_line "$(printf 'Name\tOwner\tModified')" 30 ||
  fail "the dragged table's text: $(clipboard_text | cat -A)"
types=$(wl-paste -l 2>/dev/null | tr '\n' ' ')
if grep -q "text/html" <<<"$types"; then
  timeout 5 wl-paste -n -t text/html | grep -qF "<td>report.pdf</td>" ||
    fail "text/html is offered without the table's cells"
  pass "a dragged table's cells are offered as text/html beside the text ($types)"
else
  pass "after a drag this session takes only the plain text of a table ($types)"
fi
kill "$viewer_table" 2>/dev/null
wait_dialog_alone >/dev/null || fail "the dialog did not come back after the table"

quillion_down
