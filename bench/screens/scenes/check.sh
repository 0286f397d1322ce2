#!/usr/bin/env bash
# Says which of the packages that the toolkit scenes need are missing, with the line that
# installs them; status 1 when any is.
set -u
missing=()
for pair in chromium:chromium xterm:xterm soffice:libreoffice-calc-nogui pdftoppm:poppler-utils; do
  command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
done
# LibreOffice's Writer is a package of its own beside Calc.
[ -e /usr/lib/libreoffice/program/libswlo.so ] || missing+=(libreoffice-writer-nogui)
/usr/bin/python3 -c 'import gi' 2>/dev/null || missing+=(python3-gi)
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null ||
  missing+=(gir1.2-gtk-3.0)
# (The Noto fonts come by fonts.sh, not as installed packages.)
for pair in "Cantarell:fonts-cantarell" "Fira Code:fonts-firacode" "Open Sans:fonts-open-sans"; do
  fc-list "${pair%%:*}" family 2>/dev/null | grep -qx "${pair%%:*}" || missing+=("${pair#*:}")
done
[ ${#missing[@]} -eq 0 ] && exit 0
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
echo "the toolkit scenes need packages that are missing: ${missing[*]}" >&2
echo "install them with:" >&2
echo "  sudo apt-get install --no-install-recommends ${missing[*]}" >&2
exit 1
