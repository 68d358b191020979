/*
 * Lets a test steer code that works on the selected items and then check what that code asked for.
 * The test sets the answer fields through this concrete class, since IKelItemSuite has no access
 * to them, and the code under test then calls through the interface. The log and the answers sit
 * in one object but do not affect each other: a successful assign or unassign leaves the answers
 * about the selection as they were.
 */
#pragma once
// A recording IKelItemSuite, for tests of code that uses it on the selection.

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are.
*/
class FakeKelItemSuite final : public hs::CPMUnknown<IKelItemSuite>, public RecordedCalls
{
public:
    explicit FakeKelItemSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    // The list is logged through its address and receives no items, so the caller goes on with
    // what it passed in; an empty list stays empty.
    void GetSelectedItems(hs::UIDList& items) override
    {
        Record("GetSelectedItems", {ArgumentText(&items)});
    }
    void CheckSelectionFree(bool& free) override
    {
        // This logs the value the flag had on entry. A caller that passes true still has true
        // afterwards, so its starting value decides the path it takes.
        Record("CheckSelectionFree", {ArgumentText(free)});
    }
    hs::bool16 IsItemPairSelected() override
    {
        Record("IsItemPairSelected");
        return isItemPairSelectedAnswer;
    }
    hs::bool16 SelectionHasMarkedItem() override
    {
        Record("SelectionHasMarkedItem");
        return selectionHasMarkedItemAnswer;
    }
    hs::bool16 IsSingleFreeItem() override
    {
        Record("IsSingleFreeItem");
        return isSingleFreeItemAnswer;
    }
    hs::ErrorCode AssignSelectedItem(KelTagCajaInfo& info) override
    {
        Record("AssignSelectedItem", {ArgumentText(&info)});
        return assignSelectedItemAnswer;
    }
    void GetSelectedItemInfo(KelTagCajaInfo& info) override
    {
        Record("GetSelectedItemInfo", {ArgumentText(&info)});
    }
    hs::ErrorCode PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                             XERCES_CPP_NAMESPACE::DOMElement* element, hs::int32 value,
                                             KelXMLContent* content) override
    {
        Record("PlaceContentInSelectedItem",
               {ArgumentText(document), ArgumentText(element), ArgumentText(value), ArgumentText(content)});
        return placeContentInSelectedItemAnswer;
    }
    hs::ErrorCode UnassignItem(const hs::UIDRef& item) override
    {
        // The reference itself is logged here, not an address as for the KelTagCajaInfo arguments,
        // so the entry depends on which item was passed.
        Record("UnassignItem", {ArgumentText(item)});
        return unassignItemAnswer;
    }
    hs::ErrorCode UnassignSelectedItem() override
    {
        Record("UnassignSelectedItem");
        return unassignSelectedItemAnswer;
    }
    // The answer is an ErrorCode, not a hs::bool16 as for the other questions, so a test must
    // choose an error code value for it.
    hs::ErrorCode IsSelectionEmpty() override
    {
        Record("IsSelectionEmpty");
        return isSelectionEmptyAnswer;
    }
    void GetSelectedStories(hs::UIDList& stories) override
    {
        Record("GetSelectedStories", {ArgumentText(&stories)});
    }
    void ApplyConfiguredObjectAction() override
    {
        Record("ApplyConfiguredObjectAction");
    }

    // An answer holds for every later call until the test assigns another; no call uses it up.
    hs::bool16 isItemPairSelectedAnswer{};
    hs::bool16 selectionHasMarkedItemAnswer{};
    hs::bool16 isSingleFreeItemAnswer{};
    hs::ErrorCode assignSelectedItemAnswer{};
    hs::ErrorCode placeContentInSelectedItemAnswer{};
    hs::ErrorCode unassignItemAnswer{};
    hs::ErrorCode unassignSelectedItemAnswer{};
    hs::ErrorCode isSelectionEmptyAnswer{};
};
