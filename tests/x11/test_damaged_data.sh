#!/usr/bin/env bash
# Damaged language data (made here from the installed files, never kept): a model that makes
# Tesseract abort, and a truncated file, are named with their package instead of killing
# the program or being dropped without a word.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
data=$(ls -d /usr/share/tesseract-ocr/*/tessdata 2>/dev/null | head -n1)
for language in eng deu; do
  [ -f "$data/$language.traineddata" ] || fail "tesseract-ocr-$language is not installed"
done

# damage <source> <target> <lstm|truncate>: inverts bytes inside the LSTM model (section 17
# of the file's table), or keeps the first half of the file.
damage() {
  python3 - "$@" <<'PY'
import struct, sys
source, target, how = sys.argv[1:4]
data = bytearray(open(source, 'rb').read())
if how == 'truncate':
    data = data[:len(data) // 2]
else:
    count = struct.unpack_from('<i', data, 0)[0]
    lstm = struct.unpack_from('<%dq' % count, data, 4)[17]
    for i in range(lstm + 64, lstm + 64 + 4096):
        data[i] ^= 0xff
open(target, 'wb').write(data)
PY
}

# English alone, its model damaged: a message names the file and the package; the start
# fails like one without data, and nothing aborts.
mkdir -p broken
damage "$data/eng.traineddata" broken/eng.traineddata lstm || fail "could not damage eng"
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "Languages=eng"
start_quillion TESSDATA_PREFIX="$TEST_WORK/broken"
box=$(wait_window Quillion 20) || fail "no message; output: $(cat quillion.out)"
read_window_text "$box" | tr '\n' ' ' | grep -qi "damaged" ||
  fail "the message does not say the data is damaged: $(read_window_text "$box")"
grep -q "broken/eng.traineddata" quillion.out || fail "the file is not named: $(cat quillion.out)"
grep -q "tesseract-ocr-eng" quillion.out || fail "the package is not named: $(cat quillion.out)"
xdotool windowactivate --sync "$box" key Return
xdotool keyup Return
wait_exit "$QPID" 10
[ "$EXIT_CODE" = 1 ] || fail "the start ended with $EXIT_CODE"
pass "a damaged English model is named at start, exit 1"

# The verdict is kept: a second start names the file as fast, without loading it again.
grep -q "broken/eng.traineddata" home/.cache/Brantwick/Quillion/language-data ||
  fail "the verdict was not kept"

# German truncated, chosen with English: English is read and the hint names the German file.
mkdir -p halfdeu
ln -s "$data/eng.traineddata" halfdeu/
damage "$data/deu.traineddata" halfdeu/deu.traineddata truncate || fail "could not truncate deu"
echo "Please save your changes before you close this window." >english.txt
convert -background white -fill black -font DejaVu-Sans -pointsize 20 label:"$(cat english.txt)" \
  -bordercolor white -border 20 english.png || fail "could not render"
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "Languages=deu+eng"
start_quillion TESSDATA_PREFIX="$TEST_WORK/halfdeu"
wait_window Quillion 20 >/dev/null || fail "no main window: $(cat quillion.out)"
hint=$(wait_window "The language data file .*" 5) || fail "no hint about the damaged file"
title=$(xdotool getwindowname "$hint")
grep -q "halfdeu/deu.traineddata" <<<"$title" || fail "the hint does not name the file: $title"
grep -q "tesseract-ocr-deu" <<<"$title" || fail "the hint does not name the package: $title"
grep -q "reads English" <<<"$title" || fail "the hint does not say what is read: $title"
xclip -selection clipboard -t image/png -i english.png
timeout 60 "$QUILLION_BIN" --clipboard --print >read.txt 2>read.err || fail "English: $(cat read.err)"
grep -q "save your changes" read.txt || fail "English was not read: $(cat read.txt)"
pass "a truncated German file chosen with English is named, and English is read"
kill "$QPID"
wait "$QPID" 2>/dev/null
exit 0
