#!/usr/bin/env bash
# Times a clean CI run the way CI meets it: a fresh clone of a commit (HEAD unless given), the
# compiler cache off, pinned to the given cores (0,1 unless ZEL_CI_TIME_CPUS says otherwise). Runs
# the same stages as .ci/run, one by one, and prints how long each took, the build's ten slowest
# steps and how the build time splits between compiling and linking. Each stage gives its wall time
# and the CPU time (user + system) of all its processes: on a machine busy with other work the wall
# time grows, the CPU time hardly does, and CPU time / cores is the wall time a quiet machine of that
# many cores would need, for the parts that keep every core busy.
#
#   scripts/ci-time.sh [commit]      work folder: $ZEL_CI_TIME_DIR, else a new one under /tmp
#
# The clone and its build folders are kept for a look afterwards; the summary is also written to
# ci-time.txt in the work folder. Every compile's CPU time is noted too (compile-cpu.log: CPU
# seconds and object file), which, unlike a step's wall time, hardly depends on what else the
# machine runs; and so is the load average every 15 s (load.log), for each stage's mean.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$root" rev-parse "${1:-HEAD}")
cpus=${ZEL_CI_TIME_CPUS:-0,1}
work=${ZEL_CI_TIME_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/zel-ci-time-XXXXXX")}
src=$work/src
summary=$work/ci-time.txt

if [ -e "$src" ]; then
  echo "ci-time: $src exists; give an empty ZEL_CI_TIME_DIR" >&2
  exit 2
fi
git clone -q --no-checkout "$root" "$src"
git -C "$src" checkout -q "$commit"

export CCACHE_DISABLE=1
export CI=true
run() { taskset -c "$cpus" "$@"; }

# The builds find this stand-in as their compiler cache (CMakeLists.txt looks for ccache on the
# PATH): with the cache off it only runs the compiler, under time(1), and notes its CPU seconds.
mkdir -p "$work/bin"
export ZEL_CI_TIME_COMPILE_LOG=$work/compile-cpu.log
cat >"$work/bin/ccache" <<'EOF_SHIM'
#!/usr/bin/env bash
out=
previous=
for arg in "$@"; do
  [ "$previous" = -o ] && out=$arg
  previous=$arg
done
times=$(mktemp)
/usr/bin/time -f '%U %S' -o "$times" "$@"
status=$?
read -r user sys <"$times"
rm -f "$times"
printf '%s\t%s\n' "$(echo "$user + $sys" | bc)" "$PWD/$out" >>"$ZEL_CI_TIME_COMPILE_LOG"
exit "$status"
EOF_SHIM
chmod +x "$work/bin/ccache"
export PATH=$work/bin:$PATH

while sleep 15; do echo "$(date +%s) $(cut -d' ' -f1 /proc/loadavg)"; done >"$work/load.log" &
sampler=$!
trap 'kill "$sampler" 2>/dev/null || true' EXIT

declare -a names=() secs=() cpu=() loads=()
stage() {
  local name=$1
  shift
  echo "== $name: $* (load $(cut -d' ' -f1 /proc/loadavg))" >&2
  local start
  start=$(date +%s)
  run /usr/bin/time -f '%e %U %S' -o "$work/$name.time" "$@" >>"$work/$name.log" 2>&1 || {
    echo "ci-time: stage $name failed, see $work/$name.log" >&2
    tail -30 "$work/$name.log" >&2
    exit 1
  }
  local e u s
  read -r e u s <"$work/$name.time"
  names+=("$name")
  secs+=("$e")
  cpu+=("$(echo "$u + $s" | bc)")
  loads+=("$(awk -v from="$start" -v to="$(date +%s)" '$1 >= from && $1 <= to { s += $2; n++ }
    END { if (n) printf "%.1f", s / n; else printf "%s", "-" }' "$work/load.log")")
}

cd "$src"
# The same stages as .ci/run (scripts/test.sh with the sanitizer and fuzz builds beside it, then
# scripts/tsan.sh, scripts/asan.sh and scripts/fuzz.sh), each timed on its own.
stage setup ./scripts/setup.sh
stage configure env ZEL_BUILD_DIR="$src/build" ./scripts/build.sh --configure-only
stage build env ZEL_BUILD_DIR="$src/build" ./scripts/build.sh -- -d stats
# As .ci/run: the fuzz and sanitizer builds at the lowest priority while the tests run.
# Each side is timed on its own as well (tests-alone.time, side.time).
stage tests bash -c '/usr/bin/time -f "%e %U %S" -o "$0/side.time" bash -c "nice -n 19 ./scripts/fuzz.sh --build-only && nice -n 19 ./scripts/tsan.sh --build-only && nice -n 19 ./scripts/asan.sh --build-only" >"$0/side.log" 2>&1 &
  side=$!; /usr/bin/time -f "%e %U %S" -o "$0/tests-alone.time" env ZEL_BUILD_DIR="$PWD/build" ./scripts/test.sh
  status=$?; wait "$side" || exit 1; exit "$status"' "$work"
stage tsan ./scripts/tsan.sh
stage asan ./scripts/asan.sh
stage fuzz ./scripts/fuzz.sh

slowest() {
  # .ninja_log: start ms, end ms, mtime, output, hash. Keeps the last record of each output.
  awk -F'\t' 'NR > 1 { d[$4] = $2 - $1 } END { for (o in d) printf "%8.1f s  %s\n", d[o] / 1000, o }' \
    "$1/.ninja_log" | sort -rn | head -"$2"
}
split() {
  awk -F'\t' 'NR > 1 { d[$4] = $2 - $1 }
    END {
      for (o in d) {
        if (o ~ /\.o$/) { c += d[o]; nc++ } else if (o ~ /\.(so|a)$/ || o !~ /\./) { l += d[o]; nl++ } else { x += d[o]; nx++ }
      }
      printf "compile %d steps %.0f s, link/archive %d steps %.0f s, other %d steps %.0f s (CPU-seconds)\n",
        nc, c / 1000, nl, l / 1000, nx, x / 1000
    }' "$1/.ninja_log"
}

{
  echo "commit $commit, cores $cpus ($(taskset -c "$cpus" nproc) for -j), compiler cache off"
  total=0
  total_cpu=0
  printf "%-10s %9s %9s %5s\n" stage wall CPU load
  for i in "${!names[@]}"; do
    printf "%-10s %7.1f s %7.1f s %5s\n" "${names[$i]}" "${secs[$i]}" "${cpu[$i]}" "${loads[$i]}"
    total=$(echo "$total + ${secs[$i]}" | bc)
    total_cpu=$(echo "$total_cpu + ${cpu[$i]}" | bc)
  done
  printf "%-10s %7.1f s %7.1f s (wall %.1f min, CPU %.1f min)\n" total "$total" "$total_cpu" \
    "$(echo "$total / 60" | bc -l)" "$(echo "$total_cpu / 60" | bc -l)"
  echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) (load: each stage's mean of the 1-minute figure)"
  for part in tests-alone side; do
    read -r e u s <"$work/$part.time"
    printf "  in the tests stage, %-42s %7.1f s %7.1f s\n" \
      "$([ "$part" = side ] && echo "the sanitizer and fuzz builds (nice 19)" || echo "the tests (scripts/test.sh)")" "$e" "$(echo "$u + $s" | bc)"
  done
  echo
  echo "compiles, CPU-seconds (user + system) by build folder:"
  awk -F'\t' -v src="$src/" '{ f = substr($2, length(src) + 1); sub(/\/.*/, "", f); c[f] += $1; n[f]++ }
    END { for (f in c) printf "  %-12s %4d files %7.1f s\n", f, n[f], c[f] }' "$ZEL_CI_TIME_COMPILE_LOG" | sort
  echo
  echo "fifteen costliest compiles (CPU-seconds):"
  awk -F'\t' -v src="$src/" '{ printf "%8.1f s  %s\n", $1, substr($2, length(src) + 1) }' "$ZEL_CI_TIME_COMPILE_LOG" |
    sort -rn | head -15
  echo
  echo "build: $(split "$src/build")"
  echo "tsan build: $(split "$src/build-tsan")"
  echo "asan build: $(split "$src/build-asan")"
  echo
  echo "ten slowest steps of the build:"
  slowest "$src/build" 10
  echo
  echo "five slowest steps of the ThreadSanitizer build:"
  slowest "$src/build-tsan" 5
  echo
  echo "five slowest steps of the AddressSanitizer build:"
  slowest "$src/build-asan" 5
  echo
  grep -E '^[0-9]+% tests passed|^Total Test time' "$work/tests.log" "$work/tsan.log" "$work/asan.log" || true
} | tee "$summary"
