#!/usr/bin/env bash
# The AddressSanitizer stage of CI: what the plug-ins hold of the host's objects while the host
# frees, moves and reads them back underneath (pages deleted and moved, steps undone, redone and
# refused, documents closed) is used only while it lives. The tests of those places run a second
# time under AddressSanitizer and its leak checker: the annotation panel and layers, the merge of a
# newer version, the selection palettes, the content, import and image-description palettes, the
# item views, the panels' host views, the tag tasks and the document responder and observer. Builds
# into build-asan/ (or $ZEL_ASAN_BUILD_DIR); with --build-only it only builds.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/sanitizer-stage.sh
sanitizer_option=ZEL_SANITIZE_ADDRESS
sanitizer_build=${ZEL_ASAN_BUILD_DIR:-build-asan}
sanitizer_suites=(
  ZelAnnotPanelTest Selections/ZelAnnotPanelModeTest ZelAnnotPanelDefaultsTest ZelAnnotPanelHostStepsTest
  Steps/ZelAnnotPanelHostStepTableTest VyAnnotDocTest AnnotSelectToolTest
  VyAnnotDataPersistTest Steps/AnnotationStepUndoTest AnnotationMergeUndoTest VyAnnotLayerStoredForm
  KelDocumentMergeTest Arrival/KelDocumentMergeThreadOrderTest KelDocumentAnnotationsTest
  PasteBoxesTest Pages/PasteBoxesMappingTest
  ZelTemplateBoxPaletteTest ZelMathManagerTest ZelToolInfoPaletteTest ZelContentPaletteTest
  ZelContentPaletteDocumentTest ZelContentPaletteInsertionPointTest ItemsViewTest Results/ItemsViewEmptyResultTest
  ZelTagTaskManagerTest DocWchResponderPanelTest ZelImportPaletteTest ZelImageDescriptionTest KelDocObserverTest
  JuceViewTest ZelModelUtilsClosedDocumentTest
)
sanitizer_targets=(ui_annotations_tests model_tests doc_tests ui_panels_tests ui_shell_panel_tests ui_items_tests
  ui_panel_host_tests)
sanitizer_extra=
export ASAN_OPTIONS="halt_on_error=1 detect_stack_use_after_return=1"
# Reports name functions and lines when the symbolizer is installed.
if symbolizer=$(command -v llvm-symbolizer); then
  export ASAN_SYMBOLIZER_PATH=$symbolizer
fi
SanitizerStage "$@"
