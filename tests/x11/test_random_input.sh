#!/usr/bin/env bash
# Random clicks, drags and keys on Quillion's own windows for a while: the main dialog and
# its menus, the selection overlay, the result dialog, message boxes and the About box.
# Quillion never crashes, never stops answering for 10 s, ends only when told to (Esc or
# Alt+F4 on the main dialog; it is started again then), never leaves the overlay up beside
# its dialog, leaves no window but the main dialog once everything is closed, no temporary
# file after an exit, and ends with 0.
#   QUILLION_RANDOM_SEED=<n>     replays a run (the seed is printed first)
#   QUILLION_RANDOM_SECONDS=<s>  how long the random input goes on (60)
#   QUILLION_RANDOM_LOG=<file>   keeps the list of actions there
source "$QUILLION_SOURCE_DIR/tests/x11/lib.sh"
cd "$TEST_WORK" || fail "no work folder"

seed=${QUILLION_RANDOM_SEED:-$(($(date +%s%N) / 1000 % 1000000000))}
duration=${QUILLION_RANDOM_SECONDS:-60}
echo "seed $seed, ${duration} s of random input (replay: QUILLION_RANDOM_SEED=$seed)"
RANDOM=$seed

# nap <ms>: sleeps that long (the random numbers are drawn here, in this shell: a
# subshell would draw from a copy and the run could not be replayed).
nap() {
  local s
  printf -v s '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
  sleep "$s"
}

log="$TEST_WORK/actions.log"
: >"$log"
keep_log() {
  [ -n "${QUILLION_RANDOM_LOG:-}" ] || return
  { cat "$log"; echo "--- Quillion's output:"; cat "$TEST_WORK/quillion.out"; } >"$QUILLION_RANDOM_LOG"
}
trap keep_log EXIT
run_start=${EPOCHREALTIME/./}
note() {
  local ms=$(((${EPOCHREALTIME/./} - run_start) / 1000))
  printf '%4d.%03d %s\n' $((ms / 1000)) $((ms % 1000)) "$*" >>"$log"
}

# die <text>: fails with the last actions and Quillion's output, so the run can be told.
die() {
  echo "--- last actions (seed $seed):" >&2
  tail -n 25 "$log" >&2
  echo "--- Quillion's output:" >&2
  tail -n 20 "$TEST_WORK/quillion.out" >&2
  if [ -n "${QUILLION_SCREENSHOT_DIR:-}" ]; then
    import -window root "$QUILLION_SCREENSHOT_DIR/random-input-failed.png" 2>/dev/null
  fi
  kill -KILL "$QPID" 2>/dev/null
  fail "$* (seed $seed)"
}

# The About box's links must not start a browser or a mail program.
mkdir -p bin
for tool in xdg-open xdg-email; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/opened.txt"\n' "$tool" "$TEST_WORK" >"bin/$tool"
  chmod +x "bin/$tool"
done
export PATH="$TEST_WORK/bin:$PATH" BROWSER=/bin/true

# A temporary folder of this test's own: after an exit only Quillion's empty private folder
# may be left in it.
tmp="$TEST_WORK/tmp"
mkdir "$tmp"
own="quillion-$(id -u)"
check_temp() {
  local left
  left=$(cd "$tmp" && find . -mindepth 1 ! -path "./$own" | head -n 5)
  [ -z "$left" ] || die "$1: left in the temporary folder: $left"
}

# Words on the desktop itself, so that selections often hold text, and no other program's
# window can take a click or a key meant for Quillion.
read -r sw sh < <(xwininfo -root | awk -F: '/^ *Width/{w=$2}/^ *Height/{h=$2}END{print w+0, h+0}')
convert -size "${sw}x${sh}" xc:'#e0e0e0' -font DejaVu-Sans -fill black -pointsize 26 \
  -annotate +60+140 "Random input on every window" \
  -annotate +640+360 "Select this line of words" \
  -annotate +120+560 "Quick brown foxes 42" -pointsize 14 \
  -annotate +700+620 "small print beside the large" desktop.png || fail "no desktop picture"
display -window root desktop.png 2>/dev/null
convert -size 360x60 xc:white -font DejaVu-Sans -pointsize 24 -fill black \
  -annotate +10+40 "Picture on the clipboard" clip.png || fail "no clipboard picture"

read -r AREA < <(work_area)
# The result dialog or the hint alone, as the seed says; the menu switches it during the run.
write_config "[Settings]" "ShowDialog=$((RANDOM % 4 ? 1 : 0))" "ShowWelcome=1" \
  "[WindowPos]" "X=480" "Y=60"

starts=0
# launch: starts Quillion and waits for its main dialog (MAIN).
launch() {
  env TMPDIR="$tmp" "$QUILLION_BIN" >>"$TEST_WORK/quillion.out" 2>&1 &
  QPID=$!
  starts=$((starts + 1))
  # A new process gets the window ids of the old one again.
  KIND=()
  local end=$((SECONDS + 15)) id
  MAIN=
  while [ -z "$MAIN" ]; do
    [ $SECONDS -le $end ] || die "start $starts shows no main dialog within 15 s"
    kill -0 "$QPID" 2>/dev/null || die "start $starts ended at once"
    # The hint is named like the program for a moment before it gets its text.
    for id in $(xdotool search --onlyvisible --pid "$QPID" --name '^Quillion$' 2>/dev/null); do
      xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: no' && MAIN=$id
    done
    sleep 0.05
  done
  note "start $starts: pid $QPID, main dialog $MAIN"
}

# scan_windows: fills WID, WX, WY, WW, WH and WKIND (main, overlay, menu, tip, other) with
# Quillion's visible windows, client areas only (the frames are the window manager's).
declare -A KIND
seen=
scan_windows() {
  WID=() WX=() WY=() WW=() WH=() WKIND=()
  local id x y w h override kind now=
  for id in $(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null); do
    read -r x y w h override < <(xwininfo -id "$id" 2>/dev/null | awk -F: '
      /Absolute upper-left X/{x=$2} /Absolute upper-left Y/{y=$2} /^ *Width/{w=$2}
      /^ *Height/{h=$2} /Override Redirect State/{o=$2} END{print x+0, y+0, w+0, h+0, o}')
    [ "${w:-0}" -gt 4 ] && [ "${h:-0}" -gt 4 ] || continue
    if [ -z "${KIND[$id]:-}" ]; then
      # Menus and hints bypass the window manager; the hint is a tooltip window.
      if [ "$override" != yes ]; then
        KIND[$id]=other
        note "new window $id: $(xdotool getwindowname "$id" 2>/dev/null)"
      elif xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP; then
        KIND[$id]=tip
      else
        KIND[$id]=menu
      fi
    fi
    kind=${KIND[$id]}
    if [ "$id" = "$MAIN" ]; then
      kind=main
    elif [ "$kind" = other ] && [ "$x $y $w $h" = "$AREA" ]; then
      kind=overlay
    fi
    WID+=("$id") WX+=("$x") WY+=("$y") WW+=("$w") WH+=("$h") WKIND+=("$kind")
    now+="$kind:$id($x,$y ${w}x$h) "
  done
  [ "$now" = "$seen" ] || note "windows: ${now:-none}"
  seen=$now
}

# pick_target: sets T to the index of a window for the mouse, or -1 when none takes input.
# An open menu takes most of them, as anywhere else a click only closes it.
pick_target() {
  local i candidates=() menus=()
  for i in "${!WID[@]}"; do
    case "${WKIND[$i]}" in
      tip) ;; # passes input through to what lies below
      menu) menus+=("$i") candidates+=("$i") ;;
      *) candidates+=("$i") ;;
    esac
  done
  T=-1
  if [ ${#menus[@]} -gt 0 ] && [ $((RANDOM % 10)) -lt 7 ]; then
    T=${menus[RANDOM % ${#menus[@]}]}
  elif [ ${#candidates[@]} -gt 0 ]; then
    T=${candidates[RANDOM % ${#candidates[@]}]}
  fi
}

# random_point <index>: sets PX, PY to a point inside that window, off its outermost pixel.
random_point() {
  PX=$((WX[$1] + 1 + RANDOM % (WW[$1] - 2)))
  PY=$((WY[$1] + 1 + RANDOM % (WH[$1] - 2)))
}

# pointer_on_ours <x> <y>: moves the pointer there; true when the window under it is one of
# Quillion's (anything else, the desktop included, must never get a click).
pointer_on_ours() {
  xdotool mousemove "$1" "$2" 2>/dev/null
  # Any move hides a balloon hint; what lies below shows once that is handled.
  sleep 0.03
  local WINDOW= X Y SCREEN id ours children
  eval "$(xdotool getmouselocation --shell 2>/dev/null)"
  ours=$(xdotool search --onlyvisible --pid "$QPID" 2>/dev/null)
  # Menus have no frame; other windows sit in the window manager's frame, which is what the
  # pointer finds.
  for id in $ours; do
    [ "$id" = "$WINDOW" ] && return 0
  done
  children=$(xwininfo -children -id "$WINDOW" 2>/dev/null | awk '$1 ~ /^0x/ {print $1}')
  for id in $ours; do
    grep -qx "$(printf '0x%x' "$id")" <<<"$children" && return 0
  done
  return 1
}

# focus_ours: true when the keyboard goes to one of Quillion's windows, activating the
# topmost dialog first when the focus is elsewhere (after a window closed, say).
focus_ours() {
  local focus i id
  focus=$(xdotool getwindowfocus 2>/dev/null)
  for i in "${!WID[@]}"; do
    [ "${WID[$i]}" = "$focus" ] && [ "${WKIND[$i]}" != tip ] && return 0
  done
  # A menu or the overlay grab the keyboard themselves.
  for i in "${!WID[@]}"; do
    case "${WKIND[$i]}" in menu | overlay) return 0 ;; esac
  done
  id=
  for i in "${!WID[@]}"; do
    case "${WKIND[$i]}" in
      other) id=${WID[$i]} ;;
      main) [ -z "$id" ] && id=${WID[$i]} ;;
    esac
  done
  [ -n "$id" ] || return 1
  note "activate $id (focus was on $focus)"
  timeout 3 xdotool windowactivate "$id" 2>/dev/null
  sleep 0.1
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ]
}

keys=(Escape Escape Return Return space space Tab Tab shift+Tab Up Down Down Left Right
  Home End Next ctrl+c ctrl+c ctrl+a shift+F10 Menu alt+F4 F1 letter letter letter letter
  alt+letter alt+letter)
letters=(a b c d e f g h i j k l m n o p q r s t u v w x y z)
last_close=-100
actions=0 clicks=0 drags=0 keystrokes=0 skipped=0

skip() {
  note "skipped: $*"
  skipped=$((skipped + 1))
}

act_click() {
  local button=1 repeat=1 r=$((RANDOM % 20))
  [ $r -eq 0 ] && button=3
  [ $r -eq 1 ] && button=2
  [ $r -eq 2 ] && repeat=2
  [ $r -eq 3 ] && button=$((4 + RANDOM % 2)) # the wheel
  random_point "$T"
  pointer_on_ours "$PX" "$PY" || { skip "click at $PX,$PY: not on Quillion"; return; }
  note "click $button x$repeat at $PX,$PY on ${WKIND[$T]} ${WID[$T]}"
  xdotool click --repeat "$repeat" --delay 80 "$button"
  clicks=$((clicks + 1))
}

act_drag() {
  local steps=$((1 + RANDOM % 6)) i
  random_point "$T"
  pointer_on_ours "$PX" "$PY" || { skip "drag from $PX,$PY: not on Quillion"; return; }
  note "drag from $PX,$PY in ${WKIND[$T]} ${WID[$T]}, $steps moves"
  xdotool mousedown 1
  for ((i = 0; i < steps; i++)); do
    # Pauses longer than the overlay's rest time start a reading ahead now and then.
    nap $((20 + RANDOM % 180))
    random_point "$T"
    xdotool mousemove "$PX" "$PY"
  done
  nap $((RANDOM % 100))
  xdotool mouseup 1
  drags=$((drags + 1))
}

act_key() {
  local key=${keys[RANDOM % ${#keys[@]}]}
  key=${key/letter/${letters[RANDOM % 26]}}
  focus_ours || { skip "key $key: the focus is not on Quillion"; return; }
  note "key $key (focus $(xdotool getwindowfocus 2>/dev/null))"
  case "$key" in Escape | alt+F4) last_close=$SECONDS ;; esac
  xdotool key "$key"
  # A key left down would repeat into whatever window opens next.
  xdotool keyup "${key##*+}" Alt_L Control_L Shift_L 2>/dev/null
  keystrokes=$((keystrokes + 1))
}

# check_alive: a Quillion that ended must have been told to by a closing key, with 0; it is
# started again.
check_alive() {
  kill -0 "$QPID" 2>/dev/null && return 0
  wait "$QPID"
  local code=$?
  [ "$code" = 0 ] || die "Quillion ended with exit code $code$([ $code -gt 128 ] && echo " (signal $((code - 128)))")"
  # Its exit hands the clipboard on, which may take a few seconds.
  [ $((SECONDS - last_close)) -le 10 ] || die "Quillion ended without Esc or Alt+F4"
  note "ended with 0"
  check_temp "after an exit"
  launch
}

# probe: a second start hands over to the running Quillion (which brings its dialog
# forward) and ends; it needs the running one's event loop to answer, so one that hangs
# keeps it waiting. The limit is 10 s.
probes=0 slowest=0
probe() {
  local start ms code
  start=$(date +%s%N)
  env TMPDIR="$tmp" timeout -k 2 10 "$QUILLION_BIN" >>"$TEST_WORK/probe.out" 2>&1
  code=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  note "probe: second start ended with $code after $ms ms"
  if [ "$code" = 124 ] || [ "$code" = 137 ]; then
    # Ended meanwhile: the probe found nobody and ran as the first instance itself.
    kill -0 "$QPID" 2>/dev/null || return 0
    die "a second start got no answer within 10 s: Quillion does not answer"
  fi
  [ "$code" = 0 ] || die "a second start ended with $code"
  probes=$((probes + 1))
  [ "$ms" -gt "$slowest" ] && slowest=$ms
}

launch
both_since=
next_probe=$((SECONDS + 3))
end=$((SECONDS + duration))
while [ $SECONDS -lt "$end" ]; do
  check_alive
  if [ $SECONDS -ge $next_probe ] && [ $((SECONDS - last_close)) -gt 5 ]; then
    probe
    next_probe=$((SECONDS + 4))
    continue
  fi
  scan_windows
  # The dialog hides while a region is selected; both shown at once for long means an
  # overlay was left behind.
  if [[ " ${WKIND[*]} " == *" overlay "* ]] && [[ " ${WKIND[*]} " == *" main "* ]]; then
    [ -n "$both_since" ] || both_since=$SECONDS
    [ $((SECONDS - both_since)) -lt 3 ] || die "the overlay stays beside the shown main dialog"
  else
    both_since=
  fi
  pick_target
  if [ "$T" -lt 0 ]; then
    # Between windows (the overlay about to show, a dialog about to open).
    sleep 0.1
    continue
  fi
  actions=$((actions + 1))
  r=$((RANDOM % 100))
  if [ $r -lt 40 ]; then
    act_click
  elif [ $r -lt 55 ]; then
    act_drag
  elif [ $r -lt 93 ]; then
    act_key
  elif [ $r -lt 96 ]; then
    note "a picture on the clipboard"
    xclip -selection clipboard -t image/png -i clip.png
  else
    note "pause"
    nap $((200 + RANDOM % 1800))
  fi
  nap $((RANDOM % 100))
done
check_alive
note "random input over"
[ -e opened.txt ] && note "links opened: $(tr '\n' ' ' <opened.txt)"
summary="$actions actions ($clicks clicks, $drags drags, $keystrokes keys, $skipped skipped),"
summary+=" $starts starts, $probes second starts (slowest $slowest ms)"
echo "$summary"
note "$summary"
pass "$duration s of random input without a crash or a hang"

# cpu_ticks: the processor time Quillion used so far (in ticks of 10 ms); it all but stands
# still while Quillion idles.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$QPID/stat" 2>/dev/null; }

# Everything closed but the main dialog: Esc on whatever else is open (never on the main
# dialog, that would end Quillion), until for 2 s nothing else shows and Quillion idles (a
# reading under way ends with a result dialog, which is closed in turn).
quiet=0
limit=$((SECONDS + 60))
ticks=$(cpu_ticks)
while [ $quiet -lt 4 ]; do
  [ $SECONDS -le $limit ] || die "windows stay open or Quillion stays busy: $seen"
  check_alive
  scan_windows
  open=()
  for i in "${!WID[@]}"; do
    case "${WKIND[$i]}" in main | tip) ;; *) open+=("$i") ;; esac
  done
  if [ ${#open[@]} -eq 0 ]; then
    sleep 0.5
    now=$(cpu_ticks)
    # A tick now and then is a timer; a reading takes them all.
    if [ $((${now:-0} - ${ticks:-0})) -le 1 ]; then quiet=$((quiet + 1)); else quiet=0; fi
    ticks=$now
    continue
  fi
  quiet=0
  i=${open[0]}
  for j in "${open[@]}"; do [ "${WKIND[$j]}" = menu ] && i=$j; done
  if [ "${WKIND[$i]}" = other ] && [ "$(xdotool getwindowfocus 2>/dev/null)" != "${WID[$i]}" ]; then
    timeout 3 xdotool windowactivate "${WID[$i]}" 2>/dev/null
    sleep 0.2
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "${WID[$i]}" ] || continue
  fi
  note "closing: Esc on ${WKIND[$i]} ${WID[$i]}"
  last_close=$SECONDS
  xdotool key Escape
  xdotool keyup Escape
  sleep 0.3
done

# The welcome or result hint goes by itself within 6 s.
end=$((SECONDS + 8))
while :; do
  scan_windows
  [ ${#WID[@]} -eq 1 ] && [ "${WID[0]}" = "$MAIN" ] && break
  if [ $SECONDS -gt $end ]; then
    [[ " ${WID[*]} " == *" $MAIN "* ]] || die "the main dialog is not shown once everything was closed"
    die "stray windows once everything was closed: $seen"
  fi
  sleep 0.2
done
pass "only the main dialog is left"

# SIGTERM ends it like Esc does: exit code 0, nothing left in the temporary folder.
kill -TERM "$QPID"
wait_exit "$QPID" 10
[ "$EXIT_CODE" = 0 ] || die "SIGTERM: exit code $EXIT_CODE"
check_temp "after the last exit"
pass "clean exit with 0, temporary folder empty"
exit 0
