#!/usr/bin/env bash
# The main job: installs what is needed, builds everything (the benchmark programs too), then runs the
# host headless in engine mode with the model plug-in against the simulated content server
# (testing/run-engine-demo.sh).
#
#   scripts/main.sh --ui [--smoke] [--standalone] [--data-set NAME] [--screenshot FILE]
#
# With --ui it runs the interactive client instead: the simulated content server with its data set
# and local client service, and zelhost with both plug-ins on the display (testing/run-client.sh,
# which takes the further options). Other arguments, when given, go to zelhost instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
if [ "${1:-}" = --ui ]; then
  shift
  # Said before the long install and build: the client needs a display.
  if [ -z "${DISPLAY:-}" ]; then
    echo "main: no display: DISPLAY is not set. The client opens windows; run it in a desktop session," >&2
    echo "main: or under a virtual X server: xvfb-run -a $0 --ui $*" >&2
    exit 1
  fi
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" --target zel_simserver zelhost ZelModelPlugin ZelPlugin
  ZEL_BUILD_DIR=$build exec "$root/testing/run-client.sh" "$@"
fi
"$root/scripts/setup.sh"
# Everything, the benchmark programs (bench/) included.
"$root/scripts/build.sh"
if [ $# -gt 0 ]; then
  exec "$build/host/zelhost" "$@"
fi
ZEL_BUILD_DIR=$build exec "$root/testing/run-engine-demo.sh"
