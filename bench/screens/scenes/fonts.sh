#!/usr/bin/env bash
# Prints the path of a fontconfig file that gives the scene programs Noto Sans, Noto Serif
# and Noto Sans Mono beside the system's fonts. Installed system-wide, those fonts become
# fontconfig's default sans-serif, serif and monospace for every program on the machine
# (Qt widgets in the test suite among them), so they are unpacked from their Debian
# packages into a cache folder of their own instead.
# Usage: fonts.sh <cache folder>
set -u
cache=${1:?usage: fonts.sh <cache folder>}
mkdir -p "$cache" || exit 1
for pkg in fonts-noto-core fonts-noto-mono; do
  [ -e "$cache/$pkg.done" ] && continue
  tmp=$(mktemp -d)
  if ! (cd "$tmp" && apt-get download "$pkg" >/dev/null 2>"$tmp/err"); then
    echo "cannot download $pkg with apt-get download: $(tail -n1 "$tmp/err")" >&2
    rm -rf "$tmp"
    exit 1
  fi
  dpkg -x "$tmp"/"${pkg}"_*.deb "$tmp/root" || { rm -rf "$tmp"; exit 1; }
  mkdir -p "$cache/fonts"
  find "$tmp/root" -regextype posix-extended -regex '.*/NotoS(ans|erif)(Mono)?-[A-Za-z]+\.ttf' \
    -exec cp {} "$cache/fonts/" \;
  rm -rf "$tmp"
  : >"$cache/$pkg.done"
done
cat >"$cache/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$cache/fonts</dir>
  <cachedir>$cache/fontconfig</cachedir>
</fontconfig>
CONF
echo "$cache/fonts.conf"
