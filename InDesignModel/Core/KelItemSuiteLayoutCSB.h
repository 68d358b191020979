#pragma once
// The item selection suite on the host's layout selection: the selected frames and their tags.

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "host/framework/CPMUnknown.h"

#include <memory>

/**
    Works on the page items the layout target lists, fetched afresh on every call; "one item"
    means a list of length 1. The frames' system records are read and, when changed, stored when
    the operation ends. Without a layout target the questions answer false or 1 and the out
    arguments stay as they were. Anything thrown is logged as one ERROR line and answered as
    failure. Holds no data; main thread only.
*/
class KelItemSuiteLayoutCSB final : public hs::CPMUnknown<IKelItemSuite>
{
public:
    explicit KelItemSuiteLayoutCSB(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void GetSelectedItems(hs::UIDList& items) override;
    /** Clears free when a selected frame's record blocks selection; a false flag stays false. */
    void CheckSelectionFree(bool& free) override;
    /** Two items selected in a front document of type 3. */
    hs::bool16 IsItemPairSelected() override;
    /** A selected item with a marked record in a front document of type 3. */
    hs::bool16 SelectionHasMarkedItem() override;
    /** One item selected whose record has tag index 0. */
    hs::bool16 IsSingleFreeItem() override;
    /** Writes the tag's type, id, index and name into the one selected frame's record; 1 without
        writing unless exactly one item is selected. */
    hs::ErrorCode AssignSelectedItem(KelTagCajaInfo& info) override;
    void GetSelectedItemInfo(KelTagCajaInfo& info) override;
    /** Writes the one selected frame as a "GRAPHIC" node under element; 1 without writing unless
        exactly one item is selected (or an argument is null). */
    hs::ErrorCode PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                             XERCES_CPP_NAMESPACE::DOMElement* element, hs::int32 value,
                                             KelXMLContent* content) override;
    /** Detaches the frame from its tag and editorial item; always 0. */
    hs::ErrorCode UnassignItem(const hs::UIDRef& item) override;
    hs::ErrorCode UnassignSelectedItem() override;
    /** 1 for an empty selection (or none), 0 otherwise. */
    hs::ErrorCode IsSelectionEmpty() override;
    /** The stories of the selected text frames, last selected first, each once. */
    void GetSelectedStories(hs::UIDList& stories) override;
    /** Updates the links of the selected frames' content, last first, when the client
        configuration asks for image re-import. */
    void ApplyConfiguredObjectAction() override;

private:
    std::unique_ptr<hs::UIDList> SelectedItems() const;
};
