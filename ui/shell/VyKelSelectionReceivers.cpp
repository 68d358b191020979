/*
 * Supplies the set of calls through which a selection publication reaches the palettes, the
 * formula panel's link and the login check. Each entry is a small forwarding lambda, so the
 * publishing code needs none of the panel headers. The set is built once and shared by reference,
 * which is what lets a replacement take effect for later publications.
 */
#include "ui/shell/VyKelSelectionReceivers.h"

#include "host/base/UIDRef.h"
#include "ui/panels/ZelContentPalette.h"
#include "ui/panels/ZelImportPalette.h"
#include "ui/panels/ZelMathManager.h"
#include "ui/panels/ZelTemplateBoxPalette.h"
#include "ui/panels/ZelToolInfoPalette.h"
#include "ui/session/VyLocalLoginUtils.h"


namespace {

VyKelSelectionReceivers RealSelectionReceivers()
{
    return {
        .contentSelectionChanged =
            [](hs::IPMUnknown* selection) {
                // The instance is looked up on each call and not captured, so a palette created or
                // closed after this table was built is handled correctly.
                if (ZelContentPalette* palette = ZelContentPalette::GetInstance())
                    palette->SelectionChanged(selection);
            },
        .highlightNode = [](bool hasTag, int objectType, int objectId, int tagIndex, bool flag,
                            bool contentCheckedOut)
        { ZelContentPalette::HighlightNode(hasTag, objectType, objectId, tagIndex, flag, contentCheckedOut); },
        .importSetDocument = [](const hs::UIDRef& document) { ZelImportPalette::SetDocument(document); },
        .lastCeId = [] { return ZelImportPalette::GetLastCeId(); },
        .importSetCeId = [](int ceId) { ZelImportPalette::SetCeId(ceId); },
        .toolInfoShowSelection =
            [](const hs::UIDRef& document, hs::IPMUnknown* selection) {
                if (ZelToolInfoPalette* palette = ZelToolInfoPalette::GetInstance())
                    palette->ShowSelection(document, selection);
            },
        .toolInfoClear =
            [] {
                // Clearing doesn't create a palette: without an instance there is nothing to
                // empty.
                if (ZelToolInfoPalette* palette = ZelToolInfoPalette::GetInstance())
                    palette->Clear();
            },
        .templateBoxSelectionChanged =
            [](hs::IPMUnknown* selection) {
                if (ZelTemplateBoxPalette* palette = ZelTemplateBoxPalette::GetInstance())
                    palette->OnSelectionChanged(selection);
            },
        .mathSelectionChanged = [](hs::IPMUnknown* selection)
        { ZelMathManager::GetInstance().OnSelectionChanged(selection); },
        .checkDocumentUser = [](const hs::UIDRef& document)
        { VyLocalLoginUtils::GetInstance().CheckDocumentUser(document); },
    };
}

}  // namespace

VyKelSelectionReceivers& VyKelSelectionReceivers::Current()
{
    // Built on the first call and kept for the life of the process. Callers get a modifiable
    // reference, so whatever is assigned to it is what the next publication calls.
    static VyKelSelectionReceivers current = RealSelectionReceivers();
    return current;
}
