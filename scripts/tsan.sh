#!/usr/bin/env bash
# The ThreadSanitizer stage of CI: the engine's command hand-off and service, the session's login
# data, the server client's reverse channel, the start-up, the test peers' connection threads, the
# UI plug-in's order hand-off and the thumbnail download worker cross threads: their tests run a
# second time under ThreadSanitizer, and so do the engine's end-to-end runs of zelhost. Builds into
# build-tsan/ (or $ZEL_TSAN_BUILD_DIR); with --build-only it only builds.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/sanitizer-stage.sh
sanitizer_option=ZEL_SANITIZE_THREAD
sanitizer_build=${ZEL_TSAN_BUILD_DIR:-build-tsan}
sanitizer_suites=(
  SoapCommandEngFactory EngineIdleTask EngineHandOff Rows/AllocateResMembers AllocateResMembersWithoutResponse
  ZelLoginDataModelImplTest Cases/ZelPrivilegesCaseTest ZelPrivilegesModelImplTest ZelCheckinMessageTest
  ZelKillUserMessageTest KelServerClientTest KelServerClientReloginDelayTest KelServerClientWireTest
  Rows/KelServerClientChannelTest Rows/KelServerClientLoginSlotTest EngineServiceTest ClientEngineTest
  ZelEnginePeerFilter Table/ZelMStartupShutdownScenario StartupTest SimReverseChannel
  SimReverseChannel/ReverseRequestTest SimReverseClient SimSessionAnswers SimLocalClientService
  Modes/SimLocalClientServiceFailure SimEngineDriverTest EngineEndToEnd
  OrderHandOff OrderRequests ZelThumbnailDownloadTest
)
sanitizer_targets=(model_tests session_tests testing_tests engine_e2e_tests zel_simserver ui_orders_tests ui_items_tests)
sanitizer_extra='^EngineDemo$'
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
SanitizerStage "$@"
