#!/usr/bin/env bash
# check_metainfo.sh <appstreamcli>: the metainfo file validates on its own, names the
# version being built as its newest release, and the installed tree (desktop entry,
# icons, metainfo) holds together as a software centre reads it.
set -u
appstreamcli=$1
src=$QUILLION_SOURCE_DIR/res/$QUILLION_APP_ID.metainfo.xml
fail() { echo "FAIL: $*" >&2; exit 1; }

"$appstreamcli" validate --no-net "$src" || fail "$src does not validate"

# Releases are listed newest first.
newest=$(grep -o '<release [^>]*version="[^"]*"' "$src" | head -n1 | sed 's/.*version="\([^"]*\)".*/\1/')
[ "$newest" = "$QUILLION_VERSION" ] ||
  fail "newest release in the metainfo is '$newest', the program is $QUILLION_VERSION"

work=$(mktemp -d /tmp/quillion-metainfo.XXXXXX)
trap 'rm -rf "$work"' EXIT
cmake --install "$QUILLION_BUILD_DIR" --prefix "$work/usr" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
"$appstreamcli" validate-tree --no-net "$work" || fail "the installed tree does not validate"

# Icon theme caches trust the folder name; a wrong picture there shows blurred or cut.
for size in 16 24 32 48 256; do
  png=$work/usr/share/icons/hicolor/${size}x${size}/apps/quillion.png
  [ -f "$png" ] || fail "no ${size}x${size} icon installed"
  actual=$(file -b "$png" | sed -n 's/.*, \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
  [ "$actual" = "${size}x${size}" ] || fail "$png is '$actual', not ${size}x${size}"
done
[ -f "$work/usr/share/icons/hicolor/scalable/apps/quillion.svg" ] || fail "no scalable icon installed"
echo "PASS: metainfo and installed desktop integration"
