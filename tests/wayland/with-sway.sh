#!/usr/bin/env bash
# Runs one whole-program test in a private headless Wayland session: sway with two outputs
# (HEADLESS-1 1920x1080 at scale 1, HEADLESS-2 2560x1440 at scale 2 to its right), PipeWire
# and the screenshot portal, on a D-Bus session bus of its own.
#   with-sway.sh <test script> [args...]
# sway refuses to run as root, so the session runs as the unprivileged user quillion-test
# (created on first use), in a private folder that becomes TEST_WORK and holds its home and
# runtime folder. It also gets a /tmp of its own: xdg-desktop-portal-wlr always writes its
# screenshot to /tmp/out.png, which tests running side by side would otherwise share (and
# which fails when another user owns it). And it runs in a PID namespace of its own, so that
# nothing outlives it: a client whose compositor went away does not always end by itself
# (imv spins on), and wl-copy leaves the process tree on purpose.
# Exit code: the test's; 77 (skipped) when this machine cannot run the session.
# QUILLION_KEEP_WORK=1 keeps the private folder for a look afterwards.
set -u
[ $# -ge 1 ] || { echo "usage: $0 <test script> [args...]" >&2; exit 2; }
script=$(realpath "$1")
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
user=quillion-test

skip() { echo "SKIP: $*" >&2; exit 77; }

[ "$(id -u)" = 0 ] || skip "the Wayland tests need root, to run the session as the user $user"
missing=()
for tool in sway swaymsg grim pipewire dbus-run-session dbus-send dbus-update-activation-environment \
  setpriv unshare useradd wtype wl-copy wl-paste jq imv-wayland imv-msg python3 convert identify; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
for tool in xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk; do
  [ -x "/usr/libexec/$tool" ] || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || skip "missing ${missing[*]} (tools/setup.sh test installs them)"

# Tests may run side by side: only one of them may create the user.
(
  flock 9
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      --comment "Quillion Wayland tests" "$user"
) 9>/tmp/.quillion-test-user.lock
if ! uid=$(id -u "$user") || ! gid=$(id -g "$user"); then
  echo "could not create the user $user" >&2
  exit 1
fi
as_user() { setpriv --reuid="$uid" --regid="$gid" --init-groups -- "$@"; }

work=$(mktemp -d /tmp/quillion-wayland.XXXXXX)
session_pid=
cleanup() {
  local code=$?
  trap - EXIT
  # Interrupted: the session's own teardown cannot be reached from here, so end it whole
  # (unshare then kills the namespace's first process, and the kernel all the others).
  if [ -n "$session_pid" ]; then
    kill -KILL "$session_pid" 2>/dev/null
    wait "$session_pid" 2>/dev/null
  fi
  if [ "$code" != 0 ] && [ "$code" != 77 ]; then
    for log in "$work"/logs/*.log; do
      [ -s "$log" ] || continue
      echo "---- ${log##*/} (last lines)" >&2
      tail -n 15 "$log" >&2
    done
  fi
  if [ "${QUILLION_KEEP_WORK:-0}" = 1 ]; then
    echo "kept $work" >&2
  else
    rm -rf "$work"
  fi
  exit "$code"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkdir -p "$work/home/.config" "$work/rt" "$work/logs" "$work/dbus-services" "$work/tmp"
chown -R "$uid:$gid" "$work"
chmod 700 "$work" "$work/rt"
chown root:root "$work/tmp"
chmod 1777 "$work/tmp"

# The test user must reach the scripts and the binary; a source or build tree under a
# private home is out of its reach, so copy what the test needs into the work folder. A
# test script from elsewhere is always copied: it may lie right in /tmp, which the session
# does not see (see below).
source_dir=$(realpath "${QUILLION_SOURCE_DIR:-$here/../..}")
if ! as_user test -r "$source_dir/tests/wayland/lib.sh" || ! as_user test -r "$script"; then
  mkdir -p "$work/source"
  cp -r "$source_dir/tests" "$work/source/"
  case $script in
    "$source_dir"/tests/*) script=$work/source/${script#"$source_dir"/} ;;
  esac
  source_dir=$work/source
fi
case $script in
  "$source_dir"/*) ;;
  *) cp "$script" "$work/" && script=$work/${script##*/} ;;
esac
bin=${QUILLION_BIN:-}
if [ -n "$bin" ] && { ! as_user test -x "$bin" || [ "$(dirname "$(realpath -m "$bin")")" = /tmp ]; }; then
  mkdir -p "$work/bin"
  cp "$bin" "$work/bin/quillion"
  bin=$work/bin/quillion
fi
chown -R "$uid:$gid" "$work"
chown root:root "$work/tmp"

# A bus that starts nothing by itself: a call to a portal that a test stopped must fail, not
# start a fresh copy behind the session's back (which no teardown would then stop).
cat >"$work/dbus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$work/rt</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/dbus-services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
chmod 644 "$work/dbus.conf"

session_env=(
  PATH=/usr/local/bin:/usr/bin:/bin
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/rt"
  LANG=C.UTF-8 TEST_WORK="$work"
  QUILLION_SOURCE_DIR="$source_dir" QUILLION_BUILD_DIR="${QUILLION_BUILD_DIR:-}" QUILLION_BIN="$bin"
)
# Whatever else the caller set for the test.
while IFS= read -r name; do
  case $name in
    QUILLION_SOURCE_DIR | QUILLION_BUILD_DIR | QUILLION_BIN | QUILLION_KEEP_WORK) ;;
    QUILLION_* | OMP_THREAD_LIMIT | TESSDATA_PREFIX) session_env+=("$name=${!name}") ;;
  esac
done < <(compgen -e)

session=(setpriv --reuid="$uid" --regid="$gid" --init-groups --
  env -i "${session_env[@]}"
  dbus-run-session --config-file="$work/dbus.conf" -- bash "$source_dir/tests/wayland/session.sh" "$script" "$@")

# The private /tmp: $work/tmp mounted on /tmp, in a mount namespace of the session's own
# (the mounts go with it). What the session needs from the real /tmp (the work folder, and
# a source or build tree checked out there) is bound into it first, at the same paths.
if unshare --mount --pid --fork --kill-child --mount-proc --propagation private true 2>/dev/null; then
  keep=()
  readarray -t wanted < <(for path in "$work" "$source_dir" "${QUILLION_BUILD_DIR:-}" "${bin%/*}"; do
    [ -n "$path" ] && realpath -m "$path"
  done | sort -u)
  for path in "${wanted[@]}"; do
    case $path in /tmp/?*) ;; *) continue ;; esac
    for kept in "${keep[@]}"; do
      case $path/ in "$kept"/*) continue 2 ;; esac
    done
    keep+=("$path")
  done
  unshare --mount --pid --fork --kill-child --mount-proc --propagation private -- bash -c '
    set -e
    work=$1
    count=$2
    shift 2
    for path in "${@:1:count}"; do
      mkdir -p "$work/tmp/${path#/tmp/}"
      mount --bind "$path" "$work/tmp/${path#/tmp/}"
    done
    shift "$count"
    mount --rbind "$work/tmp" /tmp
    cd "$work"
    # This shell is the first process of the namespace: it takes in the orphans (wl-copy
    # serving the clipboard) and reaps them quietly.
    "$@" &
    wait $!' bash "$work" "${#keep[@]}" "${keep[@]}" "${session[@]}" &
else
  echo "note: no namespaces here: the session shares /tmp, and what it leaves running stays" >&2
  (cd "$work" && exec "${session[@]}") &
fi
session_pid=$!
wait "$session_pid"
code=$?
session_pid=
exit "$code"
