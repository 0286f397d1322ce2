#!/usr/bin/env bash
# Pictures on the clipboard that cannot be read get a message naming their type; a TGA
# file, which has no signature, is read by its type; a deep picture (16 bits a channel)
# under the pixel limit is read.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"

convert -background white -fill black -font DejaVu-Sans -pointsize 40 \
  label:"Quarterly report" -bordercolor white -border 30 good.png || fail "could not render"
python3 - <<'PY' || fail "could not make the damaged files"
import random, struct
png = open('good.png', 'rb').read()
open('truncated.png', 'wb').write(png[:len(png) // 2])
bad = bytearray(png)
bad[8:12] = struct.pack('>I', 5)  # IHDR claims 5 bytes instead of 13
open('badlength.png', 'wb').write(bad)
random.seed(26)
open('random.png', 'wb').write(bytes(random.randrange(256) for _ in range(20000)))
open('text.png', 'wb').write(b'Please save your changes before you close this window.\n')
# A header that claims 4000 x 3000 pixels over the data of the small picture.
lie = bytearray(png)
lie[16:24] = struct.pack('>II', 4000, 3000)
open('lying.png', 'wb').write(lie)
PY
# TGA, rows from the top: of version 2 (with its footer), which Qt reads, and of version 1,
# which it does not.
read -r width height < <(identify -format '%w %h' good.png)
convert good.png -depth 8 bgr:good.bgr || fail "no pixels"
python3 - "$width" "$height" <<'PY' || fail "no TGA"
import struct, sys
width, height = int(sys.argv[1]), int(sys.argv[2])
header = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, width, height, 24, 0x20)
pixels = open('good.bgr', 'rb').read()
open('v1.tga', 'wb').write(header + pixels)
open('v2.tga', 'wb').write(header + pixels + bytes(8) + b'TRUEVISION-XFILE.\0')
PY
convert -size 8000x6000 xc:white -font DejaVu-Sans -pointsize 30 -fill black \
  -annotate +400+600 "Quarterly report" -depth 16 PNG48:deep.png || fail "no deep picture"

write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "[WindowPos]" "X=40" "Y=40"
start_quillion
win=$(wait_window Quillion 10) || fail "no main window"

# unreadable <file> <type>: the picture offered as that type gets the message, --print ends 1.
unreadable() {
  xclip -selection clipboard -t "$2" -i "$1" || fail "could not offer $1"
  timeout 60 "$QUILLION_BIN" --clipboard --print >print.out 2>&1 &
  local printer=$! box
  box=$(wait_other_window "$QPID" "$win" 20) || fail "$1 as $2: no message"
  read_window_text "$box" | tr '\n' ' ' | grep -qi "readable picture" ||
    fail "$1 as $2: the message reads '$(read_window_text "$box" | tr '\n' ' ')'"
  xdotool windowactivate --sync "$box" key Return
  xdotool keyup Return
  wait_exit "$printer" 20
  [ "$EXIT_CODE" = 1 ] || fail "$1 as $2: --print ended with $EXIT_CODE"
  pass "$1 offered as $2 is named as unreadable"
}
for file in truncated.png badlength.png random.png text.png lying.png; do
  unreadable "$file" image/png
done
unreadable v1.tga image/x-tga

# readable <file> <type>
readable() {
  xclip -selection clipboard -t "$2" -i "$1" || fail "could not offer $1"
  timeout 120 "$QUILLION_BIN" --clipboard --print >print.out 2>print.err ||
    fail "$1 as $2: exit $?: $(cat print.err)"
  grep -q "Quarterly report" print.out || fail "$1 as $2 read as '$(cat print.out)'"
  pass "$1 offered as $2 is read"
}
readable v2.tga image/x-tga
readable deep.png image/png
kill "$QPID"
wait "$QPID" 2>/dev/null
exit 0
