#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test (one process per test case).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$build"
# Every test runs once: the JUCE tests that need no display (label `ui`) without an X server, which
# proves it; everything else under a private virtual X server (tests labelled `xvfb` open windows).
env -u DISPLAY ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 300 -L '^ui$'
xvfb-run -a -s '-screen 0 1280x1024x24' ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 300 -LE '^ui$'
# No test left a log file in the source tree.
"$root/tests/no-logs-in-source-tree.sh"
