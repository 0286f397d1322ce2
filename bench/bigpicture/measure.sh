#!/usr/bin/env bash
# The measurement of run.sh, on the display that tests/x11/with-display.sh made for it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common/measure.sh"
trap 'kill ${qpid:-} ${server:-} 2>/dev/null' EXIT

"$here/../fullpage/page.sh" page.png dark.png expected.txt 2>/dev/null || fail "no page"
# ImageMagick's policy stops short of these sizes; tile.py writes them itself.
"$here/tile.py" page.png 8000 6000 big.png
# The first column's top 300 rows (a dozen lines) side by side, 20000 px wide.
"$here/tile.py" page.png 20000 300 strip.png 20 300
"$here/tile.py" page.png 10000 6000 beyond.png
# The same 8000x6000 page with 16 bits a channel: twice the bytes to decode.
"$here/tile.py" page.png 8000 6000 deep.png 0 0 16

printf '[Settings]\nShowDialog=0\nShowWelcome=0\n[WindowPos]\nX=20\nY=20\n' >"$XDG_CONFIG_HOME/Brantwick/Quillion.conf"
"$QUILLION_BIN" >quillion.out 2>&1 &
qpid=$!
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name '^Quillion$' >/dev/null 2>&1 && break
  sleep 0.1
done
main_win=$(xdotool search --onlyvisible --name '^Quillion$' | head -n1)
sleep 3
echo "idle resident after the start: $(mb "$(kb VmRSS)") MB"

# read_clipboard <picture> <label>
read_clipboard() {
  xclip -quiet -selection clipboard -t image/png -i "$1" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 1 200); do
    timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx image/png && break
    sleep 0.05
  done
  local before start rc
  before=$(kb VmRSS)
  echo 5 >"/proc/$qpid/clear_refs"
  start=$(ms)
  timeout 600 "$QUILLION_BIN" --clipboard --print >"$2.txt" 2>"$2.err" &
  local cpid=$!
  # A message box (the picture is too large) is answered with Enter once it shows.
  local message=""
  while kill -0 "$cpid" 2>/dev/null; do
    for id in $(xdotool search --onlyvisible --pid "$qpid" 2>/dev/null); do
      if [ "$id" != "$main_win" ] && [ -z "$message" ]; then
        message=$(xdotool getwindowname "$id" 2>/dev/null)
        import -window "$id" "$2.message.png" 2>/dev/null
        xdotool windowactivate --sync "$id" key Return 2>/dev/null
      fi
    done
    sleep 0.2
  done
  wait "$cpid"
  rc=$?
  local took=$(($(ms) - start))
  echo "$2: exit $rc, $took ms, resident $(mb "$before") -> peak $(mb "$(kb VmHWM)") MB, $(wc -c <"$2.txt") bytes read${message:+, message window $message}"
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
  sleep 7
}

read_clipboard big.png "8000x6000"
read_clipboard strip.png "20000x300"
read_clipboard beyond.png "10000x6000 (beyond the limit)"
kill -0 "$qpid" || fail "Quillion is gone"
echo "idle resident after the readings: $(mb "$(kb VmRSS)") MB"
sleep 32
echo "idle resident 30 s after the last scan: $(mb "$(kb VmRSS)") MB"

# The deep picture in a Quillion of its own: the peak of a reading counts from what the
# process holds before it, and the heap keeps much of an earlier reading's memory.
kill "$qpid"
wait "$qpid" 2>/dev/null
"$QUILLION_BIN" >quillion.out 2>&1 &
qpid=$!
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name '^Quillion$' >/dev/null 2>&1 && break
  sleep 0.1
done
main_win=$(xdotool search --onlyvisible --name '^Quillion$' | head -n1)
sleep 3
read_clipboard deep.png "8000x6000, 16 bits a channel (a fresh Quillion)"
