#!/usr/bin/env bash
# Prints the JUCE library that the main build (build/, or $ZEL_BUILD_DIR) compiled from these sources
# with clang 16, when it has; else nothing. The ThreadSanitizer and fuzz builds link it instead of
# compiling JUCE again (ZEL_JUCE_LIBRARY, ui/CMakeLists.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZEL_BUILD_DIR:-$root/build}
[ -f "$build/ui/libzel_juce.a" ] && [ -f "$build/CMakeCache.txt" ] || exit 0
grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt" || exit 0
grep -qx 'CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16' "$build/CMakeCache.txt" || exit 0
echo "$(cd "$build/ui" && pwd)/libzel_juce.a"
