#!/usr/bin/env bash
# Configures (once) and builds everything into build/ (or $ZEL_BUILD_DIR) with Ninja; arguments go to
# `cmake --build`. With --configure-only it stops after configuring.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
# Compiled with clang 16: it compiles the tests' unity files in half the time GCC takes, and the
# libraries in about four fifths; from version 16 on, clang gives std::source_location, so throw
# sites keep their qualified function names. A build folder configured with another compiler starts
# afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_DEBUG_INFO=lines \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
fi
if [ "${1:-}" = --configure-only ]; then
  exit 0
fi
cmake --build "$build" -j "$(nproc)" "$@"
