#!/usr/bin/env bash
# Reading languages chosen in the settings: French and Russian text read with their own
# data; a chosen language whose data is missing is named with its package, and English is
# read instead.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v python3 >/dev/null || fail "python3 is missing"
data=$(ls -d /usr/share/tesseract-ocr/*/tessdata 2>/dev/null | head -n1)
for language in fra rus; do
  [ -f "$data/$language.traineddata" ] || fail "tesseract-ocr-$language is not installed"
done

# cer <expected file> <read file>: the character error rate in percent, blanks collapsed.
cer() {
  python3 - "$1" "$2" <<'PY'
import sys, re
norm = lambda s: re.sub(r'\s+', ' ', s).strip()
a, b = (norm(open(p, encoding='utf-8').read()) for p in sys.argv[1:3])
prev = list(range(len(b) + 1))
for i, ca in enumerate(a, 1):
    cur = [i]
    for j, cb in enumerate(b, 1):
        cur.append(min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (ca != cb)))
    prev = cur
print(f"{100.0 * prev[-1] / max(1, len(a)):.2f}")
PY
}

# read_picture <png> <settings lines...>: a one-off Quillion reads the picture on the
# clipboard and prints its text to read.txt.
read_picture() {
  local png=$1
  shift
  write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "$@"
  xclip -selection clipboard -t image/png -i "$png" || fail "could not offer $png"
  timeout 60 "$QUILLION_BIN" --clipboard --print >read.txt 2>read.err
  CODE=$?
}

# within <expected file> <max %> <what>: fails unless read.txt is within the CER; sets RATE.
within() {
  RATE=$(cer "$1" read.txt)
  python3 -c "import sys; sys.exit(0 if float('$RATE') <= $2 else 1)" ||
    fail "$3 read with CER $RATE %: $(cat read.txt)"
}

render() { # render <text file> <png> <font>
  convert -background white -fill black -font "$3" -pointsize 20 label:"$(cat "$1")" -bordercolor white \
    -border 20 "$2" || fail "could not render $1"
}

cat >french.txt <<'TXT'
Les paramètres ont été enregistrés. Voulez-vous fermer la fenêtre ?
Le cœur du système reçoit « une mise à jour » à 15 h ; ça prend deux minutes.
Où êtes-vous né ? Répondez, s'il vous plaît, avant la fin de l'été.
TXT
render french.txt french.png DejaVu-Sans
read_picture french.png "Languages=fra"
[ "$CODE" = 0 ] || fail "French: exit code $CODE: $(cat read.err)"
within french.txt 1.0 French
pass "Languages=fra reads French (CER $RATE %)"

cat >russian.txt <<'TXT'
Файл сохранён. Закройте окно, чтобы продолжить работу.
TXT
render russian.txt russian.png DejaVu-Sans
read_picture russian.png "Languages=rus+eng"
[ "$CODE" = 0 ] || fail "Russian: exit code $CODE: $(cat read.err)"
within russian.txt 2.0 Russian
pass "Languages=rus+eng reads a Russian line (CER $RATE %)"

# Italian is not installed (a data folder of English and German alone): the start names
# the package and English is read.
mkdir -p tessdata
ln -s "$data/eng.traineddata" "$data/deu.traineddata" tessdata/
echo "Please save your changes before you close this window." >english.txt
render english.txt english.png DejaVu-Sans
write_config "[Settings]" "ShowDialog=0" "ShowWelcome=0" "Languages=ita"
start_quillion TESSDATA_PREFIX="$TEST_WORK/tessdata"
wait_window Quillion 10 >/dev/null || fail "no main window"
hint=$(wait_window "The language data for Italian.*" 5) || fail "no hint about the missing language"
title=$(xdotool getwindowname "$hint")
grep -q "tesseract-ocr-ita" <<<"$title" || fail "the hint does not name the package: $title"
grep -q "reads English" <<<"$title" || fail "the hint does not say what is read: $title"
[ "$(ini_value Settings Languages)" = ita ] || fail "the stored choice was changed"
xclip -selection clipboard -t image/png -i english.png
timeout 60 "$QUILLION_BIN" --clipboard --print >read.txt 2>read.err || fail "English: $(cat read.err)"
within english.txt 1.0 English
pass "a missing language is named with its package and English is read"
kill "$QPID"
wait "$QPID" 2>/dev/null
exit 0
