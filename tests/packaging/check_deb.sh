#!/usr/bin/env bash
# Builds the Debian package into $QUILLION_DEB_DIR and checks its control fields, its
# files, and that Depends names exactly what the program needs: every library the binary
# links comes from a package in Depends, and every library package in Depends gives the
# binary one of its libraries.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }

# cpack first brings the whole build up to date (its "preinstall" step), as the package
# target does.
rm -rf "$QUILLION_DEB_DIR"
cpack --config "$QUILLION_BUILD_DIR/CPackConfig.cmake" -B "$QUILLION_DEB_DIR" || fail "cpack failed"
debs=("$QUILLION_DEB_DIR"/quillion_"$QUILLION_VERSION"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one quillion_${QUILLION_VERSION}_<arch>.deb"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
check_field() {
  [ "$(field "$1")" = "$2" ] || fail "$1 is '$(field "$1")', expected '$2'"
}
check_field Package quillion
check_field Version "$QUILLION_VERSION"
check_field Architecture "$(dpkg --print-architecture)"
check_field Maintainer "Brantwick <quillion@brantwick.example>"
check_field Section utils
check_field Homepage https://brantwick.example/quillion
[ "$(field Description | wc -l)" -ge 3 ] || fail "Description has no long part"

mapfile -t depends < <(field Depends | tr ',' '\n' | sed 's/([^)]*)//; s/[[:space:]]//g' | grep .)
printf 'Depends: %s\n' "${depends[*]}"
has_dep() { printf '%s\n' "${depends[@]}" | grep -qx "$1"; }
for dep in "${depends[@]}"; do
  case $dep in *-dev) fail "Depends names a development package: $dep" ;; esac
done
# Needed without being linked: the TIFF writer checked at start, the language data,
# Tesseract's image library (reached only through libtesseract), the clipboard keepers and
# Qt's Wayland plugin.
unlinked=(qt6-image-formats-plugins tesseract-ocr-eng tesseract-ocr-deu liblept5 xclip
  wl-clipboard qt6-wayland)
for dep in "${unlinked[@]}"; do
  has_dep "$dep" || fail "Depends lacks $dep"
done

field Recommends | grep -qw xdg-desktop-portal || fail "Recommends lacks xdg-desktop-portal"

files=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/quillion \
  "./usr/share/applications/$QUILLION_APP_ID.desktop" \
  "./usr/share/metainfo/$QUILLION_APP_ID.metainfo.xml" \
  ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,256x256}/apps/quillion.png \
  ./usr/share/icons/hicolor/scalable/apps/quillion.svg \
  ./usr/share/doc/quillion/copyright; do
  grep -qxF "$path" <<<"$files" || fail "package lacks $path"
done

work=$(mktemp -d /tmp/quillion-deb.XXXXXX)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
bin=$work/usr/bin/quillion
! objdump -h "$bin" | grep -q '\.debug_info' || fail "the packaged binary is not stripped"
# Stripping must leave the version block the About box reads from the program file.
if objdump -h "$QUILLION_BUILD_DIR/app/quillion" | grep -q '\.quillion\.version'; then
  objdump -h "$bin" | grep -q '\.quillion\.version' || fail "stripping dropped the version block"
fi

# The owning package of each linked library, as this machine resolves it.
linked=()
ldd "$bin" >"$work/ldd" || fail "ldd cannot read the packaged binary"
for soname in $(objdump -p "$bin" | awk '$1 == "NEEDED" {print $2}'); do
  path=$(awk -v s="$soname" '$1 == s && $2 == "=>" {print $3}' "$work/ldd")
  # The dynamic loader is listed by its path alone (thread-local storage links it by name).
  [ -n "$path" ] || path=$(awk -v s="/$soname" 'substr($1, length($1) - length(s) + 1) == s {print $1}' "$work/ldd")
  [ -f "$path" ] || fail "$soname is not found on this machine"
  pkg=$(dpkg -S "$path" 2>/dev/null | head -n1 | cut -d: -f1)
  [ -n "$pkg" ] || pkg=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n1 | cut -d: -f1)
  [ -n "$pkg" ] || fail "no package owns $path ($soname)"
  linked+=("$pkg")
  has_dep "$pkg" || fail "$soname comes from $pkg, which Depends does not name"
done

for dep in "${depends[@]}"; do
  printf '%s\n' "${unlinked[@]}" | grep -qx "$dep" && continue
  printf '%s\n' "${linked[@]}" | grep -qx "$dep" || fail "Depends names $dep, which the binary does not link"
done
echo "PASS: $deb"
