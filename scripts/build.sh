#!/usr/bin/env bash
# Configures (once) and builds everything into build/ (or $ZEL_BUILD_DIR) with Ninja; arguments go to
# `cmake --build`. With --configure-only it stops after configuring.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_DEBUG_INFO=lines
fi
if [ "${1:-}" = --configure-only ]; then
  exit 0
fi
cmake --build "$build" -j "$(nproc)" "$@"
