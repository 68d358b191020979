#!/usr/bin/env bash
# Runs every property test (generated inputs) for many cases, once per seed, in one command: the
# bounded, seeded runs of CI explored further through RapidCheck's own RC_PARAMS.
#
#   scripts/properties.sh [cases] [seed...]      (default: 2000 cases, seeds 1 2 3 4 5)
#
# BUILD_DIR names the build folder (default build). A failing property prints RapidCheck's shrunk
# case and the RC_PARAMS that reproduce it; the script ends with status 1 when any failed.
set -u
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cases=${1:-2000}
shift || true
seeds=("$@")
[ ${#seeds[@]} -eq 0 ] && seeds=(1 2 3 4 5)

# The property tests, by test program, one suite a run (as ctest runs them); the ui programs run
# without a display, the others under a virtual one, as scripts/test.sh runs them.
properties=(
  "common_tests VySerializerPropertyTest.*"
  "doc_tests VyAttrFieldsPropertyTest.*"
  "doc_tests VyAttributesPropertyTest.*"
  "doc_tests GeneratedRecordsTest.*"
  "model_tests NodeRoundTripPropertyTest.*"
  "model_tests EditorFileRoundTripPropertyTest.*"
  "model_tests ArticleRoundTripPropertyTest.*"
  "model_tests PlaceProcessorTest.Generated*"
  "ui_session_tests VyLocalLoginDocDataPropertyTest.*"
  "ui_annotations_tests VyAnnotSideFileTest.Generated*"
)

status=0
for seed in "${seeds[@]}"; do
  for entry in "${properties[@]}"; do
    program=${entry%% *}
    filter=${entry#* }
    binary="$build/tests/$program"
    if [ ! -x "$binary" ]; then
      echo "properties: $binary is not built" >&2
      status=1
      continue
    fi
    run=(xvfb-run -a -s '-screen 0 1280x1024x24')
    [[ $program == ui_* ]] && run=(env -u DISPLAY)
    suite=${filter%%.*}
    log="$build/properties-$suite-$seed.log"
    start=$(date +%s)
    if RC_PARAMS="seed=$seed max_success=$cases" "${run[@]}" "$binary" --gtest_filter="$filter" >"$log" 2>&1; then
      echo "seed $seed, $cases cases: $suite passed ($(( $(date +%s) - start )) s)"
    else
      echo "seed $seed, $cases cases: $suite FAILED, see $log"
      status=1
    fi
  done
done
exit $status
