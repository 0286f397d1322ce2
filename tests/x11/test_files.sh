#!/usr/bin/env bash
# quillion --file: pictures, a multi-page TIFF, a PDF and standard input read without a
# display and without a running Quillion; headers in order, exit statuses, a message for each
# bad input while the others are still read; --format tsv and json with word boxes that lie
# on their words; --lang and --line-breaks for the run.
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"
command -v img2pdf >/dev/null || fail "img2pdf is missing"
command -v jq >/dev/null || fail "jq is missing"
command -v qrencode >/dev/null || fail "qrencode is missing"

# No display of any kind: the command must not need one.
files() { env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 "$QUILLION_BIN" --file "$@"; }
# trimmed <file>: the lines without trailing blanks.
trimmed() { sed 's/[[:space:]]*$//' "$1"; }

render() { # render <file> <width> <line>...
  local out=$1 width=$2 y=50 args=()
  shift 2
  for line in "$@"; do
    args+=(-annotate "+20+$y" "$line")
    y=$((y + 50))
  done
  convert -size "${width}x$((y - 10))" xc:white -font DejaVu-Sans -pointsize 28 -fill black \
    "${args[@]}" "$out" || fail "could not render $out"
}
render para.png 900 "The quick brown fox jumps" "over the lazy dog again"
render one.png 800 "First page of the report"
render two.png 800 "Second page comes after"
convert one.png two.png pages.tif || fail "no TIFF"
# At 100 dpi the PDF's pages are as large as the pictures were, rasterised at 300 dpi.
img2pdf --imgsize 100dpix100dpi one.png two.png -o pages.pdf || fail "no PDF"
convert -size 300x200 xc:white blank.png
head -c 400 para.png >damaged.png
echo "just some words" >notes.txt
mkdir folder

files para.png >out.txt 2>err.txt
code=$?
[ "$code" = 0 ] || fail "one picture ended with $code: $(cat err.txt)"
[ "$(trimmed out.txt)" = "$(printf 'The quick brown fox jumps\nover the lazy dog again')" ] ||
  fail "one picture gave '$(cat out.txt)'"
! grep -q "==>" out.txt || fail "a single picture got a header"
pass "a picture is read without a display, with no header"

files pages.tif pages.pdf >out.txt 2>err.txt
code=$?
[ "$code" = 0 ] || fail "TIFF and PDF ended with $code: $(cat err.txt)"
expected=$(printf '%s\n' "==> pages.tif#1 <==" "First page of the report" "" \
  "==> pages.tif#2 <==" "Second page comes after" "" \
  "==> pages.pdf#1 <==" "First page of the report" "" \
  "==> pages.pdf#2 <==" "Second page comes after")
[ "$(trimmed out.txt)" = "$expected" ] || fail "TIFF and PDF gave: $(cat out.txt)"
pass "every page of a TIFF and a PDF, with headers in order"

files - <para.png >out.txt 2>err.txt || fail "standard input ended with $?: $(cat err.txt)"
grep -qx "The quick brown fox jumps" out.txt || fail "standard input gave '$(cat out.txt)'"
cat two.png | files one.png - >out.txt 2>err.txt || fail "a file and a pipe ended with $?"
[ "$(grep '^==>' out.txt | tr '\n' '|')" = "==> one.png <==|==> standard input <==|" ] ||
  fail "headers of a file and a pipe: $(cat out.txt)"
pass "standard input"

files blank.png >out.txt 2>err.txt
code=$?
[ "$code" = 1 ] || fail "a blank picture ended with $code"
files para.png blank.png >out.txt 2>err.txt
[ $? = 1 ] || fail "a blank picture beside a good one is not status 1"
pass "a picture without text ends with 1"

# Bad inputs: each named with its reason, the good one still read, none a crash or a hang.
python3 - <<'EOF' || fail "could not write the encrypted PDF"
# A PDF whose standard security handler wants a user password that is not empty.
import os
objs = [b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
        b"<< /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O <" + os.urandom(32).hex().encode()
        + b"> /U <" + os.urandom(32).hex().encode() + b"> >>"]
out = bytearray(b"%PDF-1.4\n")
offsets = []
for i, body in enumerate(objs, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
for o in offsets:
    out += b"%010d 00000 n \n" % o
out += (b"trailer\n<< /Size %d /Root 1 0 R /Encrypt 4 0 R /ID [<%s> <%s>] >>\nstartxref\n%d\n%%%%EOF\n"
        % (len(objs) + 1, b"00" * 16, b"00" * 16, xref))
open("locked.pdf", "wb").write(out)
EOF
printf '%%PDF-1.4\ngarbage that is no PDF at all\n' >broken.pdf
# A PNG header that claims 20000 x 20000 pixels: refused before it is decoded.
python3 -c "
import struct, zlib
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
open('huge.png', 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 20000, 20000, 8, 0, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(bytes(20001) * 4)) + chunk(b'IEND', b''))
"
timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY LANG=C.UTF-8 "$QUILLION_BIN" --file missing.png \
  folder notes.txt damaged.png locked.pdf broken.pdf huge.png /dev/zero one.png >out.txt 2>err.txt
code=$?
[ "$code" = 2 ] || fail "bad inputs ended with $code: $(cat err.txt)"
for reason in "missing.png: There is no such file" "folder: It is a folder" \
  "notes.txt: It is neither a picture" "damaged.png: It is damaged" \
  "locked.pdf: The PDF file is encrypted" "broken.pdf: It is damaged" \
  "huge.png: The page is too large to be read (20000 x 20000 pixels)" \
  "/dev/zero: It is not a file"; do
  grep -qF "quillion: $reason" err.txt || fail "no message '$reason': $(cat err.txt)"
done
grep -qx "First page of the report" <(trimmed out.txt) || fail "the good file was not read: $(cat out.txt)"
! grep -qi "segmentation\|abort\|terminate" err.txt || fail "a crash: $(cat err.txt)"
LANG=de_DE.UTF-8 LC_ALL= env -u DISPLAY "$QUILLION_BIN" --file folder 2>err.txt
[ $? = 2 ] || fail "a folder is no status 2 in German"
grep -qF "folder: Das ist ein Ordner" err.txt || fail "German message: $(cat err.txt)"
files --format json folder missing.png >out.json 2>err.txt
[ $? = 2 ] || fail "JSON of bad inputs only is no status 2"
jq -e '.pages == []' out.json >/dev/null || fail "JSON of bad inputs only: $(cat out.json)"
pass "bad inputs are each named with the reason, the others read, status 2"

convert -size 700x60 xc:white -font DejaVu-Sans -pointsize 28 -fill black \
  -annotate +20+42 "Größe der Übungsräume" umlauts.png || fail "could not render the umlauts"
files --lang deu umlauts.png >out.txt 2>err.txt || fail "--lang deu failed: $(cat err.txt)"
grep -qF "Größe der Übungsräume" out.txt || fail "--lang deu read '$(cat out.txt)'"
# A long run shows its progress on standard error: a bar on a terminal, else a line per
# file. Two TIFFs of 15 dense pages each take well over the few seconds before it shows.
convert -size 1240x1754 xc:white -font DejaVu-Sans -pointsize 22 -fill black \
  -annotate +80+120 "$(for i in $(seq 1 40); do echo "Line $i of a long page that takes its time to read"; done)" \
  dense.png || fail "could not render the dense page"
convert $(for i in $(seq 1 15); do echo dense.png; done) long-a.tif || fail "no long TIFF"
cp long-a.tif long-b.tif
files long-a.tif long-b.tif >/dev/null 2>err.txt || fail "the long run failed: $(cat err.txt)"
grep -qx "quillion: 30 of 30 pages read (long-b.tif)" err.txt ||
  fail "no progress line per file: $(cat err.txt)"
script -qec "env -u DISPLAY LANG=C.UTF-8 $QUILLION_BIN --file long-a.tif long-b.tif >/dev/null" \
  /dev/null >tty.txt 2>&1 || fail "the long run on a terminal failed: $(cat tty.txt)"
tr '\r' '\n' <tty.txt | grep -q "^\[##############################\] 30 of 30 pages read" ||
  fail "no progress bar on a terminal: $(tr '\r' '\n' <tty.txt | tail -n 3)"
pass "a long run shows its progress: a bar on a terminal, else a line per file"

files --lang xxx para.png >out.txt 2>err.txt
[ $? = 2 ] || fail "an uninstalled language is no usage error"
grep -qF "tesseract-ocr-xxx" err.txt || fail "no package named: $(cat err.txt)"
files --line-breaks single para.png >out.txt 2>err.txt || fail "--line-breaks single failed"
[ "$(trimmed out.txt)" = "The quick brown fox jumps over the lazy dog again" ] ||
  fail "--line-breaks single gave '$(cat out.txt)'"
files --line-breaks wrong para.png >/dev/null 2>err.txt
[ $? = 2 ] || fail "a wrong line-break mode is no usage error"
write_config "[Settings]" "LineBreaks=single"
files para.png >out.txt 2>err.txt
[ "$(wc -l <out.txt)" = 1 ] || fail "the settings' line breaks were not used: $(cat out.txt)"
files --line-breaks keep para.png >out.txt 2>err.txt
[ "$(wc -l <out.txt)" = 2 ] || fail "--line-breaks did not override the settings"
write_config "[Settings]"
pass "--lang and --line-breaks for the run, the settings otherwise"

files --format tsv para.png >out.tsv 2>err.txt || fail "--format tsv failed: $(cat err.txt)"
head -n1 out.tsv | grep -qx "$(printf 'page\tblock\tline\tword\tleft\ttop\twidth\theight\tconfidence\ttext')" ||
  fail "tsv header: $(head -n1 out.tsv)"
[ "$(tail -n +2 out.tsv | cut -f10 | tr '\n' ' ')" = "The quick brown fox jumps over the lazy dog again " ] ||
  fail "tsv words: $(cat out.tsv)"
awk -F'\t' 'NR > 1 && (NF != 10 || $5 < 0 || $7 <= 0 || $8 <= 0 || $9 < 50) {exit 1}' out.tsv ||
  fail "tsv rows: $(cat out.tsv)"
pass "--format tsv gives a row per word"

# Each word's box, cut out of the picture with a small margin and read again, gives the word.
files --format json para.png pages.pdf >out.json 2>err.txt || fail "--format json failed"
jq -e '.pages | length == 3' out.json >/dev/null || fail "json pages: $(cat out.json)"
jq -e '[.pages[] | .name + "#" + (.page | tostring)] == ["para.png#1", "pages.pdf#1", "pages.pdf#2"]' \
  out.json >/dev/null || fail "json page order"
jq -e '.pages[0].lines | length == 2' out.json >/dev/null || fail "json lines: $(jq -c '.pages[0]' out.json)"
jq -e '.pages[1].width == 2400' out.json >/dev/null || fail "a PDF page is not at 300 dpi: $(jq -c '.pages[1].width' out.json)"
checked=0
while read -r text left top width height; do
  convert para.png -crop "$((width + 12))x$((height + 12))+$((left - 6))+$((top - 6))" +repage \
    -bordercolor white -border 20 word.png
  read_back=$(files word.png | tr -d '[:space:]')
  [ "$read_back" = "$text" ] || fail "the box of '$text' reads '$read_back'"
  checked=$((checked + 1))
done < <(jq -r '.pages[0].lines[].words[] | "\(.text) \(.box.left) \(.box.top) \(.box.width) \(.box.height)"' out.json)
[ "$checked" = 10 ] || fail "only $checked word boxes"
# On the PDF's page the boxes are in the rasterised page's pixels.
jq -r '.pages[2].lines[0].words[0] | "\(.text) \(.box.left) \(.box.top) \(.box.width) \(.box.height)"' \
  out.json | { read -r text left top width height
  pdftoppm -r 300 -f 2 -l 2 -png pages.pdf page >/dev/null 2>&1 ||
    convert -density 300 'pages.pdf[1]' page-2.png
  page=$(ls page*.png | head -n1)
  convert "$page" -crop "$((width + 16))x$((height + 16))+$((left - 8))+$((top - 8))" +repage \
    -bordercolor white -border 20 word.png
  [ "$(files word.png | tr -d '[:space:]')" = "$text" ] || fail "the PDF box of '$text' is off"
} || exit 1
# A code's content and its box where it was placed; its content also comes first in the text.
qrencode -s 4 -m 0 -o qr.png "https://example.org/files" || fail "qrencode failed"
convert -size 700x200 xc:white qr.png -geometry +40+40 -composite -font DejaVu-Sans \
  -pointsize 24 -fill black -annotate +260+110 "Scan for the files" coded.png
files --format json coded.png >out.json 2>err.txt || fail "a code: --format json failed"
jq -e '.pages[0].codes[0].text == "https://example.org/files"' out.json >/dev/null ||
  fail "the code's text: $(jq -c '.pages[0].codes' out.json)"
size=$(identify -format %w qr.png)
jq -e --argjson s "$size" '.pages[0].codes[0].box | (.left - 40 | fabs) <= 4 and (.top - 40 | fabs) <= 4
  and (.width - $s | fabs) <= 8' out.json >/dev/null ||
  fail "the code's box: $(jq -c '.pages[0].codes[0].box' out.json) for a ${size}px code at 40,40"
jq -e '.pages[0].text | startswith("https://example.org/files\n")' out.json >/dev/null ||
  fail "the page's text: $(jq -c '.pages[0].text' out.json)"
pass "--format json: pages in order, lines, words and codes with boxes that lie on them"
