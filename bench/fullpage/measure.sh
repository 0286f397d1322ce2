#!/usr/bin/env bash
# The measurement of run.sh, on the display that tests/x11/with-display.sh made for it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../common/measure.sh"
trap 'kill ${qpid:-} ${cpid:-} ${server:-} ${prober:-} 2>/dev/null' EXIT

# stamp: NOW in milliseconds, without starting a process.
stamp() { local t=${EPOCHREALTIME//[!0-9]/}; NOW=$((t / 1000)); }
# nap <seconds>: a sleep without starting a process.
exec {nap_fd}<> <(:)
nap() { read -rt "$1" -u "$nap_fd" || :; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }
# fmedian: the median of decimal numbers.
fmedian() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
clip() { timeout 10 xclip -o -selection clipboard 2>/dev/null; }

page_w=1920 page_h=1080
"$here/page.sh" light.png dark.png expected.txt 2>page.log || fail "the page could not be rendered"
chars=$(python3 -c 'import re,sys; print(len(re.sub(r"\s+", " ", open(sys.argv[1]).read()).strip()))' expected.txt)

# show <page>: the page as the background of the whole screen.
show() {
  display -window root "$1.png" 2>/dev/null
  [ -n "${shown_once:-}" ] && return 0
  import -window root shown.png
  [ "$(compare -metric AE shown.png "$1.png" null: 2>&1)" = 0 ] || fail "the screen does not show the page"
  shown_once=1
}
# Quillion's window over the whole work area.
read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',')
overlay_shown() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$qpid" 2>/dev/null); do
    xwininfo -id "$id" | awk -v g="$ax $ay $aw $ah" '/Absolute upper-left X/{x=$4}
      /Absolute upper-left Y/{y=$4} /^ *Width/{w=$2} /^ *Height/{h=$2}
      END {exit !(x " " y " " w " " h == g)}' && return 0
  done
  return 1
}
wait_overlay() {
  local end=$((SECONDS + 20))
  until overlay_shown; do
    [ $SECONDS -le $end ] || return 1
    nap 0.02
  done
  nap 0.3
}
# The hint Quillion shows after a scan goes after 6 s; it must not be in the next snapshot.
settle() {
  stamp
  local left=$((last_scan + 7000 - NOW))
  [ "$left" -gt 0 ] && nap "$(awk -v l="$left" 'BEGIN {print l / 1000}')"
}
# region_print <x1> <y1> <x2> <y2> <output> [probe]: a selection through
# `quillion --region --print`, dragged without a rest; sets MS (release -> exit of the
# command), BEFORE_KB (VmRSS before) and PEAK_KB (VmHWM from the request on). With "probe", the clipboard is read over
# and over from the release to the end, into probes.txt: start after the release, round
# trip (both ms), 1 when the text was still the one before the scan.
region_print() {
  settle
  BEFORE_KB=$(kb VmRSS)
  echo 5 >"/proc/$qpid/clear_refs" 2>/dev/null
  "$QUILLION_BIN" --region --print >"$5" 2>"$5.err" &
  cpid=$!
  wait_overlay || fail "no overlay for --region --print"
  xdotool mousemove "$1" "$2" mousedown 1 mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)) \
    mousemove "$3" "$4"
  rm -f stop
  stamp
  local release=$NOW
  xdotool mouseup 1
  if [ "${6:-}" = probe ]; then
    (
      while [ ! -e stop ]; do
        stamp
        s=$NOW
        out=$(timeout 10 xclip -o -selection clipboard 2>/dev/null)
        stamp
        same=0
        [ "$out" = "$known" ] && same=1
        echo "$((s - release)) $((NOW - s)) $same"
      done >probes.txt
    ) &
    prober=$!
  fi
  wait "$cpid"
  local rc=$?
  stamp
  MS=$((NOW - release))
  last_scan=$NOW
  cpid=
  if [ -n "${prober:-}" ]; then
    : >stop
    wait "$prober"
    prober=
  fi
  PEAK_KB=$(kb VmHWM)
  [ $rc -eq 0 ] || fail "--region --print ended with $rc: $(cat "$5.err")"
}

show light
printf '[Settings]\nShowDialog=0\nShowWelcome=0\n[WindowPos]\nX=20\nY=20\n' >"$XDG_CONFIG_HOME/Brantwick/Quillion.conf"
"$QUILLION_BIN" >quillion.out 2>&1 &
qpid=$!
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name '^Quillion$' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Quillion$' >/dev/null 2>&1 || fail "Quillion did not start"
# The models load on a thread of their own after the start.
sleep 3
start_kb=$(kb VmRSS)
stamp
last_scan=$((NOW - 7000))

# A small scan first: the model is loaded and used, and the clipboard is Quillion's.
region_print 22 22 625 58 small.txt
[ -s small.txt ] || fail "the small scan read nothing"
settle
sleep 1
idle_kb=$(kb VmRSS)
# Round trips of `xclip -o` to Quillion while it is idle.
for _ in $(seq 1 20); do
  stamp
  s=$NOW
  clip >/dev/null
  stamp
  echo $((NOW - s))
done >idle_probes.ms

: >probe_max.ms
for run in $(seq 1 "$RUNS"); do
  for page in light dark; do
    # (a) The page as a picture on the clipboard.
    xclip -quiet -selection clipboard -t image/png -i "$page.png" >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 1 100); do
      timeout 5 xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx image/png && break
      nap 0.05
    done
    before_kb=$(kb VmRSS)
    echo 5 >"/proc/$qpid/clear_refs" 2>/dev/null
    stamp
    start=$NOW
    timeout 300 "$QUILLION_BIN" --clipboard --print >"clipboard.$page.$run.txt" 2>clipboard.err
    rc=$?
    stamp
    last_scan=$NOW
    [ $rc -eq 0 ] || fail "run $run, $page: --clipboard --print ended with $rc: $(cat clipboard.err)"
    echo $((NOW - start)) >>"clipboard.$page.ms"
    echo "$(mb "$before_kb")->$(mb "$(kb VmHWM)")" >>"clipboard.$page.peak"
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=

    # (c) The command-line program on the same picture.
    for threads in default single; do
      stamp
      start=$NOW
      if [ $threads = default ]; then
        env -u OMP_THREAD_LIMIT tesseract "$page.png" stdout >"cli-$threads.$page.$run.txt" 2>/dev/null
      else
        OMP_THREAD_LIMIT=1 tesseract "$page.png" stdout >"cli-$threads.$page.$run.txt" 2>/dev/null
      fi
      stamp
      echo $((NOW - start)) >>"cli-$threads.$page.ms"
    done

    # (b) The page on the screen, one drag over all of it.
    show "$page"
    region_print 0 0 $((page_w - 1)) $((page_h - 1)) "region.$page.$run.txt"
    echo "$MS" >>"region.$page.ms"
    echo "$(mb "$BEFORE_KB")->$(mb "$PEAK_KB")" >>"region.$page.peak"

    # The same again, the clipboard read over and over meanwhile; it holds the text of a
    # small scan first, so that it is Quillion that answers.
    region_print 22 22 625 58 small.txt
    known=$(clip)
    [ -n "$known" ] || fail "run $run, $page: nothing on the clipboard after the small scan"
    region_print 0 0 $((page_w - 1)) $((page_h - 1)) "probed.$page.$run.txt" probe
    echo "$MS" >>"probed.$page.ms"
    awk -v ms="$MS" '$1 < ms' probes.txt >"probes.$page.$run.txt"
    awk '{print $2}' "probes.$page.$run.txt" | sort -n | tail -n1 >>probe_max.ms
    awk '$3 == 1' "probes.$page.$run.txt" | wc -l >>probe_same.count
    wc -l <"probes.$page.$run.txt" >>probe_all.count
    cat "probes.$page.$run.txt" >>probes_all.txt
  done
done
sleep 2
idle_after_kb=$(kb VmRSS)
if [ -n "$KEEP" ]; then
  mkdir -p "$KEEP"
  cp ./*.txt ./*.png ./*.ms ./*.peak ./*.count "$KEEP/"
fi

# cer <reading>: the character error rate in percent.
cer() { python3 "$here/cer.py" expected.txt "$1" | awk '{print $1}'; }
cer_median() { for f in "$@"; do cer "$f"; done | fmedian; }
series() { tr '\n' ' ' <"$1"; }

echo "runs: $RUNS; page ${page_w}x${page_h}: $(cat page.log), $chars characters, three columns, 13-16 px"
for page in light dark; do
  d=$(median <"cli-default.$page.ms")
  s=$(median <"cli-single.$page.ms")
  if [ "$d" -le "$s" ]; then cli=$d cli_name="default threads"; else cli=$s cli_name="OMP_THREAD_LIMIT=1"; fi
  echo
  echo "$page page (ms in run order, median; ratio to the faster command line; CER median)"
  for way in clipboard region probed cli-default cli-single; do
    case $way in
    clipboard) label="(a) --clipboard --print" ;;
    region) label="(b) region, release -> exit" ;;
    probed) label="(b) with xclip -o probing" ;;
    cli-default) label="(c) tesseract, default" ;;
    cli-single) label="(c) tesseract, 1 thread" ;;
    esac
    m=$(median <"$way.$page.ms")
    printf '  %-30s %s| median %6s ms | %5s | CER %s %%\n' "$label" "$(series "$way.$page.ms")" "$m" \
      "$(awk -v m="$m" -v c="$cli" 'BEGIN {printf "%.2f", m / c}')" "$(cer_median "$way".$page.*.txt)"
  done
  echo "  faster command line: $cli_name ($cli ms)"
  echo "  resident before -> peak during the run, MB: (a) $(series "clipboard.$page.peak")|" \
    "(b) $(series "region.$page.peak")"
done
echo
echo "idle resident with the model loaded: $(mb "$start_kb") MB after the start," \
  "$(mb "$idle_kb") MB after a small scan, $(mb "$idle_after_kb") MB after the full pages"
echo "xclip -o round trip to Quillion, idle: median $(median <idle_probes.ms) ms, longest $(sort -n idle_probes.ms | tail -n1) ms"
echo "xclip -o round trip to Quillion while it reads a full page: $(awk '{s += $1} END {print s}' probe_all.count) calls," \
  "median $(awk '{print $2}' probes_all.txt | median) ms," \
  "99th percentile $(awk '{print $2}' probes_all.txt | sort -n | awk '{a[NR] = $1} END {print a[int(NR * 0.99 + 0.5)]}') ms," \
  "longest per run $(series probe_max.ms)ms," \
  "$(awk '{s += $1} END {print s}' probe_same.count) of them answered with the text of the small scan"
