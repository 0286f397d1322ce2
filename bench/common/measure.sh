# Sourced by the benchmarks' measurements that run on the display tests/x11/with-display.sh
# made for them: the run's own settings folder, the test's working folder as the current
# one, a temporary folder of the run's own for Quillion's pictures, and the helpers they
# share. Each script sets its own trap, for the processes it starts.
mkdir -p "$XDG_CONFIG_HOME/Brantwick"
cd "$TEST_WORK" || exit 1
export TMPDIR=$TEST_WORK/tmp
mkdir -p "$TMPDIR"

fail() { echo "$*" >&2; exit 1; }
# kb FIELD: a field of Quillion's /proc/PID/status (qpid), in kB; mb KB: that in MB.
kb() { awk -v k="$1" '$1 == k ":" {print $2}' "/proc/$qpid/status"; }
mb() { awk -v k="$1" 'BEGIN {printf "%.0f\n", k / 1024}'; }
# ms: now in milliseconds, without starting a process.
ms() { local t=${EPOCHREALTIME//[!0-9]/}; echo $((t / 1000)); }
