/*
 * Stands in for the layout selection so that palette tests need no real one. A test fills the
 * selected frames and the single flag, lets the palette act, then reads the recorded calls and the
 * unassignment count. Queries without a scripted answer report no or leave their arguments
 * untouched.
 */
#pragma once
// A layout-selection suite for the content palette's tests on a stand-in document.

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "commonZi/KelTagCajaInfo.h"
#include "host/base/UIDList.h"
#include "host/framework/CPMUnknown.h"

#include <string>
#include <vector>

/** Answers the selected frames and records what the palette asks (assignments, content placed,
    unassignments). Installed on the abstract selection. */
class PaletteItemSuite final : public hs::CPMUnknown<IKelItemSuite>
{
public:
    explicit PaletteItemSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void GetSelectedItems(hs::UIDList& items) override { items = selected; }
    // Returns kSuccess when frames are selected and kFailure when none are, so the result is not a
    // yes to the name's question.
    hs::ErrorCode IsSelectionEmpty() override { return selected.IsEmpty() ? hs::kFailure : hs::kSuccess; }
    void CheckSelectionFree(bool&) override {}
    hs::bool16 IsItemPairSelected() override { return 0; }
    hs::bool16 SelectionHasMarkedItem() override { return 0; }
    // Set by the test on its own; it does not follow the number of selected frames.
    hs::bool16 IsSingleFreeItem() override { return single ? 1 : 0; }
    hs::ErrorCode AssignSelectedItem(KelTagCajaInfo& info) override
    {
        // Type 6, id 5 and tag index 2 are recorded as "Assign 6 5 2".
        calls.push_back("Assign " + std::to_string(info.GetObjectType()) + " " + std::to_string(info.GetObjectId()) +
                        " " + std::to_string(info.GetTagIndex()));
        return hs::kSuccess;
    }
    void GetSelectedItemInfo(KelTagCajaInfo&) override {}
    hs::ErrorCode PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument*, XERCES_CPP_NAMESPACE::DOMElement*,
                                             hs::int32, KelXMLContent*) override
    {
        calls.push_back("PlaceContent");
        return hs::kSuccess;
    }
    hs::ErrorCode UnassignItem(const hs::UIDRef&) override { return hs::kSuccess; }
    hs::ErrorCode UnassignSelectedItem() override
    {
        // Counted apart from calls, so its order relative to them is not kept.
        ++unassigned;
        return hs::kSuccess;
    }
    void GetSelectedStories(hs::UIDList&) override {}
    void ApplyConfiguredObjectAction() override {}

    hs::UIDList selected;
    bool single = true;
    int unassigned = 0;
    std::vector<std::string> calls;
};
