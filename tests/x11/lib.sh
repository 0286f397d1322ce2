# Helpers for the whole-program tests; sourced by each test script.
set -u

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "PASS: $*"; }

# start_quillion [env assignments...]: starts the binary in the background, sets QPID.
start_quillion() {
  env "$@" "$QUILLION_BIN" >"$TEST_WORK/quillion.out" 2>&1 &
  QPID=$!
}

# wait_window <title> [seconds]: prints the id of the first visible window with that name.
wait_window() {
  local title=$1 timeout=${2:-5} id
  local end=$((SECONDS + timeout))
  while [ $SECONDS -le $end ]; do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}

# wait_exit <pid> [seconds]: waits for the process and prints its exit code.
wait_exit() {
  local pid=$1 timeout=${2:-5}
  local end=$((SECONDS + timeout))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -gt $end ] && { echo timeout; return 1; }
    sleep 0.05
  done
  wait "$pid"
  echo $?
}

config_file() { echo "$XDG_CONFIG_HOME/Brantwick/Quillion.conf"; }

# ini_value <section> <key>: reads one value of the settings file.
ini_value() {
  awk -F= -v s="[$1]" -v k="$2" '$0==s{f=1;next} /^\[/{f=0} f&&$1==k{print $2}' "$(config_file)"
}

# write_config <lines...>: replaces the settings file.
write_config() {
  mkdir -p "$(dirname "$(config_file)")"
  printf '%s\n' "$@" >"$(config_file)"
}

# window_geometry <id>: prints "x y w h" of the window's frame in root coordinates.
window_geometry() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}'
}
