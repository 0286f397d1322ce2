#!/usr/bin/env bash
# Sets Quillion up on a Debian 12 machine.
#   tools/setup.sh run    installs the missing packages, builds and starts Quillion
#   tools/setup.sh test   installs the missing packages (with the test tools), builds and
#                         runs the whole test suite
# Packages are installed with apt-get, as root or through sudo; the build runs as the
# calling user in ./build.
set -eu
cd "$(dirname "$0")/.."

mode=${1:-run}

# What Quillion needs to build and run.
run_packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-image-formats-plugins libgl-dev libpng-dev
  libtesseract-dev libleptonica-dev tesseract-ocr tesseract-ocr-eng tesseract-ocr-deu libzxing-dev
  xclip wl-clipboard qt6-wayland fonts-dejavu-core libpoppler-qt6-dev
)
# What the tests need besides: an X server, a window manager, tools that drive and read
# the screen and the clipboard, fonts for the test pictures, the package tools.
test_packages=(
  xvfb xauth openbox xdotool x11-utils imagemagick fonts-liberation
  desktop-file-utils appstream dpkg-dev file qrencode img2pdf poppler-utils
  # Reading languages beyond English and German, for the tests that read them (a
  # non-Latin script among them).
  tesseract-ocr-fra tesseract-ocr-rus
  # The Wayland tests: a headless sway, the screenshot portal with its backends (the wlr
  # one needs PipeWire and runs grim), Qt's Wayland plugin, input, clipboard and picture
  # tools (the picture viewer draws through software OpenGL), a private session bus, and a
  # portal client for the session's own check.
  sway grim pipewire xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk
  qt6-wayland wtype wev wl-clipboard imv libgl1-mesa-dri jq dbus-daemon dbus-bin libglib2.0-bin
  python3 python3-gi gir1.2-glib-2.0
  # The fuzz targets (clang's libFuzzer) and the sanitizer build; util-linux's flock holds a
  # picture locked in the start-up test.
  clang libclang-rt-14-dev llvm util-linux
  # The formatting and shape checks of .ci/run.
  clang-format clang-tidy
)

packages=("${run_packages[@]}")
case "$mode" in
  run) ;;
  test) packages+=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QUILLION_CMAKE_ARGS:-}
cmake --build build -j"$jobs"

case "$mode" in
  run) exec ./build/app/quillion ;;
  test) ctest --test-dir build --output-on-failure -j"$jobs" ;;
esac
