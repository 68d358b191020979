#!/usr/bin/env bash
# The ThreadSanitizer stage of CI: the engine's command hand-off and service, the session's login
# data, the server client's reverse channel, the start-up, the test peers' connection threads, the
# UI plug-in's order hand-off and the thumbnail download worker cross threads: their tests run a
# second time under ThreadSanitizer, and so do the engine's end-to-end runs of zelhost. Builds into
# build-tsan/ (or $ZEL_TSAN_BUILD_DIR); with --build-only it only builds.
set -euo pipefail
build_only=false
[ "${1:-}" = --build-only ] && build_only=true
cd "$(dirname "$0")/.."
tsan=${ZEL_TSAN_BUILD_DIR:-build-tsan}
# The suites that run (Prefix/Suite for an instantiation of a parameterised suite). The test binaries
# are built from the sources that define them and from their fixtures and helpers only
# (ZEL_TEST_SUITES, cmake/ZelTargets.cmake).
suites=(
  SoapCommandEngFactory EngineIdleTask EngineHandOff Rows/AllocateResMembers AllocateResMembersWithoutResponse
  ZelLoginDataModelImplTest Cases/ZelPrivilegesCaseTest ZelPrivilegesModelImplTest ZelCheckinMessageTest
  ZelKillUserMessageTest KelServerClientTest KelServerClientReloginDelayTest KelServerClientWireTest
  Rows/KelServerClientChannelTest Rows/KelServerClientLoginSlotTest EngineServiceTest ClientEngineTest
  ZelEnginePeerFilter Table/ZelMStartupShutdownScenario StartupTest SimReverseChannel
  SimReverseChannel/ReverseRequestTest SimReverseClient SimSessionAnswers SimLocalClientService
  Modes/SimLocalClientServiceFailure SimEngineDriverTest EngineEndToEnd
  OrderHandOff OrderRequests ZelThumbnailDownloadTest
)
suite_list=$(IFS=';'; echo "${suites[*]}")
suite_regex=$(IFS='|'; echo "${suites[*]}")
# Optimised at -O1, not the build type's -O2: ThreadSanitizer finds the same races (its checks sit on
# the memory accesses, which -O1 keeps), and the instrumented code compiles in a third less time.
flags="-O1 -g -DNDEBUG"
# With clang, like the main build (scripts/build.sh); a folder configured with another compiler
# starts afresh.
if [ -f "$tsan/CMakeCache.txt" ] && ! grep -qx 'CMAKE_CXX_COMPILER:[A-Z]*=.*clang++-16' "$tsan/CMakeCache.txt"; then
  rm -rf "$tsan/CMakeCache.txt" "$tsan/CMakeFiles"
fi
# JUCE, below the UI's order hand-off and thumbnail download, is the main build's when that has
# compiled it (scripts/juce-library.sh): not instrumented, and not compiled a second time.
juce=$(./scripts/juce-library.sh)
if [ ! -f "$tsan/build.ninja" ] || [ ! -f "$tsan/CMakeCache.txt" ] \
    || ! grep -qxF "ZEL_TEST_SUITES:STRING=$suite_list" "$tsan/CMakeCache.txt" \
    || ! grep -qxF "CMAKE_CXX_FLAGS_RELWITHDEBINFO:STRING=$flags" "$tsan/CMakeCache.txt" \
    || ! grep -qxF "ZEL_JUCE_LIBRARY:FILEPATH=$juce" "$tsan/CMakeCache.txt"; then
  cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_DEBUG_INFO=lines -DZEL_SANITIZE_THREAD=ON \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags" "-DZEL_TEST_SUITES=$suite_list" \
    "-DZEL_JUCE_LIBRARY=$juce"
fi
cmake --build "$tsan" -j "$(nproc)" --target model_tests session_tests testing_tests engine_e2e_tests zel_simserver ui_orders_tests ui_items_tests
"$build_only" && exit 0
cd "$tsan"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure --no-tests=error -j "$(nproc)" \
  --timeout 300 -R ":($suite_regex)\$|^EngineDemo\$"
