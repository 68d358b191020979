# The part the sanitizer stages (scripts/tsan.sh, scripts/asan.sh) share, sourced by them from the
# checkout's root: SanitizerStage builds the test binaries of the suites listed with the sanitizer,
# then (unless the first argument is --build-only) runs those suites. The caller sets:
#   sanitizer_option  the CMake option that turns the sanitizer on (ZEL_SANITIZE_THREAD, ...)
#   sanitizer_build   the build folder
#   sanitizer_suites  the suites that run (Prefix/Suite for an instantiation of a parameterised
#                     suite); the test binaries are built from the sources that define them and from
#                     their fixtures and helpers only (ZEL_TEST_SUITES, cmake/ZelTargets.cmake)
#   sanitizer_targets what to build
#   sanitizer_extra   a regular expression of further tests to run, or empty
# The runtime's options come from the environment (TSAN_OPTIONS, ASAN_OPTIONS).

SanitizerStage() {
  local build_only=false
  [ "${1:-}" = --build-only ] && build_only=true
  local suite_list suite_regex
  suite_list=$(IFS=';'; echo "${sanitizer_suites[*]}")
  suite_regex=$(IFS='|'; echo "${sanitizer_suites[*]}")
  # Optimised at -O1, not the build type's -O2: the sanitizers find the same faults (their checks sit
  # on the memory accesses, which -O1 keeps), and the instrumented code compiles in a third less time.
  local flags="-O1 -g -DNDEBUG"
  local build=$sanitizer_build
  # With clang, like the main build (scripts/build.sh); a folder configured with another compiler
  # starts afresh.
  if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16' "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  # JUCE, below the panels and the UI plug-in's workers, is the main build's when that has compiled
  # it (scripts/juce-library.sh): not instrumented, and not compiled a second time.
  local juce
  juce=$(./scripts/juce-library.sh)
  if [ ! -f "$build/build.ninja" ] || [ ! -f "$build/CMakeCache.txt" ] \
      || ! grep -qxF "ZEL_TEST_SUITES:STRING=$suite_list" "$build/CMakeCache.txt" \
      || ! grep -qxF "CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=$flags" "$build/CMakeCache.txt" \
      || ! grep -qxF "ZEL_JUCE_LIBRARY:FILEPATH=$juce" "$build/CMakeCache.txt"; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_DEBUG_INFO=lines "-D$sanitizer_option=ON" \
      -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
      "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags" "-DZEL_TEST_SUITES=$suite_list" \
      "-DZEL_JUCE_LIBRARY=$juce"
  fi
  cmake --build "$build" -j "$(nproc)" --target "${sanitizer_targets[@]}"
  "$build_only" && return 0
  local tests=":($suite_regex)\$"
  [ -n "$sanitizer_extra" ] && tests="$tests|$sanitizer_extra"
  (cd "$build" && ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 300 -R "$tests")
}
