#!/usr/bin/env bash
# Recent Texts in the context menu: three scans listed newest first; choosing one puts its
# whole text on the clipboard again; kept across starts only with "Keep Recent Texts", in a
# file only the user can read; "Clear Recent Texts" empties list and file; texts read with
# --file are not added.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"

store="$HOME/.local/share/Brantwick/Quillion/recent-texts.json"
firsts=("Alpha report ready" "Bravo meeting moved" "Charlie invoice paid")
for i in 0 1 2; do
  convert -size 640x110 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
    -annotate +20+45 "${firsts[$i]}" -annotate +20+90 "second line $((i + 1))" "scan$i.png" ||
    fail "could not render scan $i"
done

# scan <n>: the running Quillion reads picture n from the clipboard.
scan() {
  xclip -selection clipboard -t image/png -i "scan$1.png" || fail "could not offer scan $1"
  timeout 10 "$QUILLION_BIN" --clipboard >/dev/null 2>&1 || fail "--clipboard for scan $1 failed"
  wait_clipboard_line "${firsts[$1]}" 30 || fail "scan $1: the clipboard holds '$(clipboard_text)'"
  clipboard_text >"read$1.txt"
  grep -q "second line" "read$1.txt" || fail "scan $1 read '$(cat "read$1.txt")'"
  sleep 0.3
}
# recent_menu: opens the context menu and its Recent Texts submenu; prints the submenu's id.
recent_menu() {
  xdotool windowactivate --sync "$win" >/dev/null 2>&1
  sleep 0.3
  xdotool key shift+F10
  sleep 0.5
  xdotool key t
  sleep 0.7
  # The submenu is the menu window farthest to the right.
  local id best="" bestx=-1 x
  for id in $(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null); do
    [ "$id" = "$win" ] && continue
    read -r x _ _ _ < <(window_geometry "$id")
    [ "$x" -gt "$bestx" ] && { best=$id; bestx=$x; }
  done
  [ -n "$best" ] && echo "$best"
}
# choose <key>: the entry of the open submenu (which closes the menus).
choose() { xdotool key "$1"; xdotool keyup "$1"; sleep 0.5; }
# close_empty: closes the submenu and the context menu left open by a key that chose nothing
# (one Escape each; a third would close the dialog).
close_empty() {
  xdotool key Escape; xdotool keyup Escape; sleep 0.3
  xdotool key Escape; xdotool keyup Escape; sleep 0.3
}
start() {
  start_quillion
  win=$(wait_window Quillion 10) || fail "no main window"
  sleep 0.5
}
stop() {
  kill "$QPID"
  wait_exit "$QPID" 10 || fail "Quillion did not end"
}

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"
start
for i in 0 1 2; do scan $i; done
# A text read with --file goes nowhere near the list.
convert -size 500x60 xc:white -font DejaVu-Sans -pointsize 24 -annotate +20+40 "Delta from a file" delta.png
"$QUILLION_BIN" --file delta.png >/dev/null 2>&1 || fail "--file failed"

menu=$(recent_menu) || fail "the Recent Texts submenu did not open"
shown=$(read_window_text "$menu")
lines=$(grep -n -E "Alpha|Bravo|Charlie|Delta" <<<"$shown" | cut -d: -f2- | tr '\n' '|')
[[ "$lines" == *Charlie*Bravo*Alpha* ]] || fail "the submenu lists: $(tr '\n' '|' <<<"$shown")"
[[ "$lines" != *Delta* ]] || fail "a text read with --file is listed"
grep -q "second line" <<<"$shown" && fail "the submenu shows more than the first lines"
choose 2
[ "$(clipboard_text)" = "$(cat read1.txt)" ] ||
  fail "choosing Bravo put '$(clipboard_text)' on the clipboard"
pass "three scans listed newest first; choosing one restores its whole text"
[ ! -e "$store" ] || fail "recent texts were stored without the setting"

# Kept across a restart only with the setting, in a file of mode 600.
menu=$(recent_menu) || fail "no submenu for the setting"
choose k
[ "$(ini_value Settings KeepRecentTexts)" = 1 ] || fail "the setting was not stored"
[ -f "$store" ] || fail "no file with the recent texts"
[ "$(stat -c %a "$store")" = 600 ] || fail "the file's mode is $(stat -c %a "$store")"
grep -q "Alpha report ready" "$store" || fail "the file lacks a text: $(cat "$store")"
stop
offer_text "after the restart"
start
menu=$(recent_menu) || fail "no submenu after the restart"
choose 1
wait_clipboard_line "${firsts[1]}" 5 || fail "after a restart the newest text is '$(clipboard_text)'"
pass "Keep Recent Texts keeps them across a start, in a file only the user can read"

# Clear empties list and file; then off: nothing is stored, a restart lists none.
menu=$(recent_menu) || fail "no submenu for Clear"
choose c
[ ! -e "$store" ] || fail "Clear left the file: $(cat "$store")"
offer_text "after clear"
menu=$(recent_menu) || fail "no submenu after Clear"
choose 1
close_empty
[ "$(clipboard_text)" = "after clear" ] || fail "after Clear an entry put '$(clipboard_text)' on the clipboard"
scan 0
menu=$(recent_menu) || fail "no submenu to switch keeping off"
choose k
[ "$(ini_value Settings KeepRecentTexts)" = 0 ] || fail "keeping was not switched off"
[ ! -e "$store" ] || fail "the file stayed after keeping was switched off"
scan 2
[ ! -e "$store" ] || fail "a scan stored its text with keeping off"
stop
offer_text "after the second restart"
start
menu=$(recent_menu) || fail "no submenu after the second restart"
choose 1
close_empty
[ "$(clipboard_text)" = "after the second restart" ] ||
  fail "without keeping, a restart still listed '$(clipboard_text)'"
pass "Clear empties list and file; without keeping, nothing outlives the run"
stop
exit 0
