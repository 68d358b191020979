#pragma once
// What the selection observer tells of each new selection, replaceable in tests.

#include "ui/shell/ScopedReplacement.h"

#include <functional>

namespace hs {
class IPMUnknown;
class UIDRef;
}  // namespace hs

/**
    The receivers of a published selection: the content, import, template-box and tool-information
    palettes, the formula panel's link and the local login's user check. Each member starts as the
    real call (a palette that does not exist is skipped there); a test swaps them for recording
    fakes through `Scoped` and gets the real ones back when the scope ends. A member left empty
    does nothing (the observer tests it before calling; an empty lastCeId answers 0). Main thread
    only.
*/
struct VyKelSelectionReceivers
{
    /** ZelContentPalette::SelectionChanged, when the palette exists. */
    std::function<void(hs::IPMUnknown* selection)> contentSelectionChanged;
    /** ZelContentPalette::HighlightNode. */
    std::function<void(bool hasTag, int objectType, int objectId, int tagIndex, bool flag, bool contentCheckedOut)>
        highlightNode;
    /** ZelImportPalette::SetDocument (null: no front document). */
    std::function<void(const hs::UIDRef& document)> importSetDocument;
    /** ZelImportPalette::GetLastCeId and SetCeId. */
    std::function<int()> lastCeId;
    std::function<void(int ceId)> importSetCeId;
    /** ZelToolInfoPalette::ShowSelection and Clear, when the palette exists. */
    std::function<void(const hs::UIDRef& document, hs::IPMUnknown* selection)> toolInfoShowSelection;
    std::function<void()> toolInfoClear;
    /** ZelTemplateBoxPalette::OnSelectionChanged, when the palette exists. */
    std::function<void(hs::IPMUnknown* selection)> templateBoxSelectionChanged;
    /** ZelMathManager::OnSelectionChanged. */
    std::function<void(hs::IPMUnknown* selection)> mathSelectionChanged;
    /** VyLocalLoginUtils::CheckDocumentUser. */
    std::function<void(const hs::UIDRef& document)> checkDocumentUser;

    /** The receivers the observer tells now. */
    static VyKelSelectionReceivers& Current();

    /** Replaces the current calls for its lifetime. */
    using Scoped = ScopedReplacement<VyKelSelectionReceivers>;
};
