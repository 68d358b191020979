#pragma once
// The model's item suite for the tests of the palettes that follow the layout selection.

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "commonZi/KelTagCajaInfo.h"
#include "host/base/UIDList.h"
#include "host/framework/CPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/InstallAddIn.h"

/** Answers the frames in `selected` and the box tag in `box`; nothing else. Installed on the
    abstract selection by Install. */
class SelectionPaletteItemSuite final : public hs::CPMUnknown<IKelItemSuite>
{
public:
    explicit SelectionPaletteItemSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    /** Adds the suite to the abstract selection of the running host; the suite on the active
        selection, null when it could not be added or there is no active selection. */
    static SelectionPaletteItemSuite* Install()
    {
        if (!hs::InstallAddIn(hs::kAbstractSelectionBoss, kDefaultIID,
                              [](hs::IPMUnknown* boss) { return new SelectionPaletteItemSuite(boss); }))
            return nullptr;
        return Current();
    }
    /** The suite on the active selection (the front document's), or null. */
    static SelectionPaletteItemSuite* Current()
    {
        const hs::InterfacePtr<hs::IPMUnknown> suite(hs::selection::ActiveSelection(), kDefaultIID);
        return static_cast<SelectionPaletteItemSuite*>(suite.get());
    }

    void GetSelectedItems(hs::UIDList& items) override { items = selected; }
    hs::ErrorCode IsSelectionEmpty() override { return selected.IsEmpty() ? hs::kFailure : hs::kSuccess; }
    void GetSelectedItemInfo(KelTagCajaInfo& info) override
    {
        if (selected.Length() == 1)
            info = box;
    }
    void CheckSelectionFree(bool&) override {}
    hs::bool16 IsItemPairSelected() override { return 0; }
    hs::bool16 SelectionHasMarkedItem() override { return 0; }
    hs::bool16 IsSingleFreeItem() override { return 0; }
    hs::ErrorCode AssignSelectedItem(KelTagCajaInfo&) override { return hs::kFailure; }
    hs::ErrorCode PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument*, XERCES_CPP_NAMESPACE::DOMElement*,
                                             hs::int32, KelXMLContent*) override
    {
        return hs::kFailure;
    }
    hs::ErrorCode UnassignItem(const hs::UIDRef&) override { return hs::kFailure; }
    hs::ErrorCode UnassignSelectedItem() override { return hs::kFailure; }
    void GetSelectedStories(hs::UIDList&) override {}
    void ApplyConfiguredObjectAction() override {}

    hs::UIDList selected;
    KelTagCajaInfo box;
};
