#!/usr/bin/env bash
# Runs the tests the way a small, busy CI machine meets them: every test and a CPU hog share the same
# cores, so each test gets a fraction of a core and its threads and peer processes are scheduled late.
#
#   scripts/stress-test.sh [N] [K]
#
#   N  how many times the whole suite runs (default 1; 0 runs only the reruns below)
#   K  how many times each timing-sensitive suite is rerun, until it fails (default 5; 0 skips them)
#
# Environment:
#   ZEL_STRESS_CPUS     the cores to use, as taskset takes them (default: every core; CI may have two,
#                       e.g. ZEL_STRESS_CPUS=0,1)
#   ZEL_STRESS_HOGS     CPU hogs per core (default 1)
#   ZEL_STRESS_SUITES   a CTest regular expression of the suites rerun K times (default: the suites
#                       that wait on threads, sockets, peer processes and windows; see `sensitive`)
#   ZEL_STRESS_LOG      the folder for the logs (default build/stress)
#   ZEL_BUILD_DIR       the build folder (default build)
#
# The build is brought up to date first, without the hog. Each run's CTest output is kept in the log
# folder; at the end every failed case is printed with its suite entry, its run and the lines of its
# output that say why. The exit status is 1 when any case failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
runs=${1:-1}
repeat=${2:-5}
cpus=${ZEL_STRESS_CPUS:-0-$(($(nproc) - 1))}
hogs_per_core=${ZEL_STRESS_HOGS:-1}
logs=${ZEL_STRESS_LOG:-$build/stress}

# Suites whose cases wait on other threads, sockets, peer processes, windows or clocks.
sensitive='^(session_tests|testing_tests|engine_e2e_tests|ui_road_tests|annotations_road_tests|host_x11_tests'
sensitive+='|toolkit_xvfb_tests|annotations_xvfb_tests):|^ui_client_tests:KelMiniSSvrImpl|^host_tests:HostRunner$'
sensitive+='|^model_tests:(EngineServiceTest|KelServerClient|Rows/KelServerClientChannelTest|Rows/ZelServerEndpointTest'
sensitive+='|ZelEngine)'
suites=${ZEL_STRESS_SUITES:-$sensitive}

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
mkdir -p "$logs"
cores=$(taskset -c "$cpus" nproc)

# The hog: stress-ng's CPU workers pinned to the same cores as the tests, ended when this script ends.
hog_pid=""
stop_hog() {
  if [ -n "$hog_pid" ]; then
    kill "$hog_pid" 2>/dev/null || true
    wait "$hog_pid" 2>/dev/null || true
    hog_pid=""
  fi
}
trap stop_hog EXIT
trap 'exit 130' INT TERM
taskset -c "$cpus" stress-ng --cpu $((cores * hogs_per_core)) --cpu-method matrixprod --quiet &
hog_pid=$!

pinned() { taskset -c "$cpus" "$@"; }
ctest_args=(--output-on-failure --no-tests=ignore -j "$cores" --timeout 300)

# One pass: the JUCE tests that need no display without an X server, everything else under a private
# virtual X server, as scripts/test.sh runs them. Extra arguments go to both CTest calls.
pass() {
  local log=$1
  shift
  local status=0
  (cd "$build" && pinned env -u DISPLAY ctest "${ctest_args[@]}" -L '^ui$' "$@") >"$log" 2>&1 || status=1
  (cd "$build" && pinned xvfb-run -a -s '-screen 0 1280x1024x24' ctest "${ctest_args[@]}" -LE '^ui$' "$@") \
    >>"$log" 2>&1 || status=1
  return $status
}

declare -a failed_logs=()
started=$(date +%s)
echo "stress: $cores core(s) ($cpus), $((cores * hogs_per_core)) CPU hog(s) on them; logs in $logs"
for ((run = 1; run <= runs; ++run)); do
  log=$logs/suite-$run.log
  t0=$(date +%s)
  if pass "$log"; then
    echo "stress: whole suite, run $run of $runs: passed ($(($(date +%s) - t0)) s)"
  else
    echo "stress: whole suite, run $run of $runs: FAILED ($(($(date +%s) - t0)) s), see $log"
    failed_logs+=("$log")
  fi
done
if [ "$repeat" -gt 0 ]; then
  log=$logs/repeat.log
  t0=$(date +%s)
  if pass "$log" --repeat "until-fail:$repeat" -R "$suites"; then
    echo "stress: timing-sensitive suites, up to $repeat times each: passed ($(($(date +%s) - t0)) s)"
  else
    echo "stress: timing-sensitive suites, up to $repeat times each: FAILED ($(($(date +%s) - t0)) s), see $log"
    failed_logs+=("$log")
  fi
fi
stop_hog
echo "stress: $(($(date +%s) - started)) s in all"

# Every failure: the CTest entry that failed, then each failed case in it with the lines of its output
# that say why (gtest's failure lines, the runner's verdicts, sanitizer and time-out notes).
[ ${#failed_logs[@]} -eq 0 ] && exit 0
for log in "${failed_logs[@]}"; do
  echo
  echo "== failures in $(basename "$log")"
  awk '
    /^[ ]*[0-9]+\/[0-9]+ Test +#[0-9]+: / {
      entry = $0; sub(/^[ ]*[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", entry); sub(/ .*/, "", entry)
      failing = ($0 !~ /Passed/)
      if (failing) printf "%s\n", $0
      next
    }
    /^[ ]*Start +[0-9]+: / { failing = 0; next }
    failing && (/\[  FAILED  \]/ || /: Failure$/ || /^Expected|^  Actual|^Which is|^Value of|^  Expected/ ||
                /ERROR: |Timeout|timed out|did not end|SIG[A-Z]+/) { printf "    %s\n", $0 }
  ' "$log" | awk '!seen[$0]++' | head -400
done
exit 1
