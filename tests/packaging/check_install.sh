#!/usr/bin/env bash
# Installs the package built by packaging_deb with apt, as a user would, starts the
# program the way its menu entry does on a private display, and removes the package
# again, also when a step fails. Needs root (or sudo without a password): skipped otherwise.
# Run only in a build configured with -DQUILLION_TEST_PACKAGE=ON.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "SKIP: installing a package needs root or sudo without a password"
  exit 77
fi
if dpkg-query -W -f '${Status}' quillion 2>/dev/null | grep -q 'install ok installed'; then
  echo "SKIP: quillion is installed on this machine already; leaving it alone"
  exit 77
fi
debs=("$QUILLION_DEB_DIR"/quillion_"$QUILLION_VERSION"_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $QUILLION_DEB_DIR (packaging_deb makes it)"

apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=120)
remove() { "${apt[@]}" remove quillion >/dev/null 2>&1; }
trap remove EXIT
# The dependencies are installed beforehand, so nothing may be fetched here (apt's
# --no-download refuses local package files, hence the dry run).
others=$("${apt[@]}" install --simulate "${debs[0]}" | awk '$1 == "Inst" && $2 != "quillion" {print $2}')
[ -z "$others" ] || fail "dependencies to install first: ${others//$'\n'/ }"
"${apt[@]}" install "${debs[0]}" || fail "apt-get install failed"

listed=$(dpkg -L quillion)
for path in /usr/bin/quillion "/usr/share/applications/$QUILLION_APP_ID.desktop" \
  "/usr/share/metainfo/$QUILLION_APP_ID.metainfo.xml" \
  /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,256x256}/apps/quillion.png \
  /usr/share/icons/hicolor/scalable/apps/quillion.svg; do
  grep -qxF "$path" <<<"$listed" || fail "dpkg -L quillion does not list $path"
  [ -f "$path" ] || fail "$path is listed but not on disk"
done
[ "$(command -v quillion)" = /usr/bin/quillion ] || fail "quillion is not on PATH as /usr/bin/quillion"

"$QUILLION_SOURCE_DIR/tests/x11/with-display.sh" "$QUILLION_SOURCE_DIR/tests/packaging/installed_session.sh" \
  "/usr/share/applications/$QUILLION_APP_ID.desktop" || fail "the installed program did not run as expected"

trap - EXIT
"${apt[@]}" remove quillion || fail "apt-get remove failed"
[ ! -e /usr/bin/quillion ] || fail "/usr/bin/quillion is left after removal"
echo "PASS: installed, started from its menu command, removed"
