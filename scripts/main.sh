#!/usr/bin/env bash
# The main job: installs what is needed, builds everything and the benchmark programs, then runs the
# host headless in engine mode with the model plug-in against the simulated content server
# (testing/run-engine-demo.sh).
# Arguments, when given, go to zelhost instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
# Everything, and the benchmark programs too (bench/; the test command leaves them out).
"$root/scripts/build.sh" --target all benchmarks
if [ $# -gt 0 ]; then
  exec "$build/host/zelhost" "$@"
fi
ZEL_BUILD_DIR=$build exec "$root/testing/run-engine-demo.sh"
