/*
 * Passes the operations of the item suite on to the concrete suites of the current selection,
 * without looking at any item itself. The kind of operation picks the helper: GuardedEach for void
 * operations that fill or change an argument, GuardedAny for yes-or-no questions, and
 * GuardedSequence for those that answer with an error code. The concrete suites share the caller's
 * arguments, so what one of them writes is what the next one finds.
 */
#include "InDesignModel/Core/KelItemSuiteASB.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Core/ZelSuiteDispatch.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/framework/ModuleRegistrations.h"

HS_REGISTER_IMPLEMENTATION(KelItemSuiteASB, kKelItemSuiteASBImpl);

namespace {

using ItemSuite = IKelItemSuite;

} // namespace

// The suites write into the same list. The layout suite assigns its list and does not append, so
// it replaces what a suite called before it had put there.
void KelItemSuiteASB::GetSelectedItems(hs::UIDList& items)
{
    GuardedEach<ItemSuite>(this, "IKelItemSuite::GetSelectedItems", [&](ItemSuite& suite) { suite.GetSelectedItems(items); });
}

// The caller has to start with true: the layout suite can clear the flag but does not set it, so a
// false from one suite outlasts the others.
void KelItemSuiteASB::CheckSelectionFree(bool& free)
{
    GuardedEach<ItemSuite>(this, "IKelItemSuite::CheckSelectionFree", [&](ItemSuite& suite) { suite.CheckSelectionFree(free); });
}

hs::bool16 KelItemSuiteASB::IsItemPairSelected()
{
    return GuardedAny<ItemSuite>(this, "IKelItemSuite::IsItemPairSelected", [](ItemSuite& suite) { return suite.IsItemPairSelected(); });
}

hs::bool16 KelItemSuiteASB::SelectionHasMarkedItem()
{
    return GuardedAny<ItemSuite>(this, "IKelItemSuite::SelectionHasMarkedItem", [](ItemSuite& suite) { return suite.SelectionHasMarkedItem(); });
}

hs::bool16 KelItemSuiteASB::IsSingleFreeItem()
{
    return GuardedAny<ItemSuite>(this, "IKelItemSuite::IsSingleFreeItem", [](ItemSuite& suite) { return suite.IsSingleFreeItem(); });
}

hs::ErrorCode KelItemSuiteASB::AssignSelectedItem(KelTagCajaInfo& info)
{
    return GuardedSequence<ItemSuite>(this, "IKelItemSuite::AssignSelectedItem",
                    [&](ItemSuite& suite) { return suite.AssignSelectedItem(info); });
}

void KelItemSuiteASB::GetSelectedItemInfo(KelTagCajaInfo& info)
{
    GuardedEach<ItemSuite>(this, "IKelItemSuite::GetSelectedItemInfo", [&](ItemSuite& suite) { suite.GetSelectedItemInfo(info); });
}

hs::ErrorCode KelItemSuiteASB::PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                                          XERCES_CPP_NAMESPACE::DOMElement* element,
                                                          hs::int32 value, KelXMLContent* content)
{
    return GuardedSequence<ItemSuite>(this, "IKelItemSuite::PlaceContentInSelectedItem", [&](ItemSuite& suite) {
        return suite.PlaceContentInSelectedItem(document, element, value, content);
    });
}

hs::ErrorCode KelItemSuiteASB::UnassignItem(const hs::UIDRef& item)
{
    return GuardedSequence<ItemSuite>(this, "IKelItemSuite::UnassignItem", [&](ItemSuite& suite) { return suite.UnassignItem(item); });
}

hs::ErrorCode KelItemSuiteASB::UnassignSelectedItem()
{
    return GuardedSequence<ItemSuite>(this, "IKelItemSuite::UnassignSelectedItem",
                    [](ItemSuite& suite) { return suite.UnassignSelectedItem(); });
}

// The answer is an error code and not a boolean, which is why this question goes through the
// sequence helper; the layout suite gives 1 for an empty selection.
hs::ErrorCode KelItemSuiteASB::IsSelectionEmpty()
{
    return GuardedSequence<ItemSuite>(this, "IKelItemSuite::IsSelectionEmpty", [](ItemSuite& suite) { return suite.IsSelectionEmpty(); });
}

void KelItemSuiteASB::GetSelectedStories(hs::UIDList& stories)
{
    GuardedEach<ItemSuite>(this, "IKelItemSuite::GetSelectedStories", [&](ItemSuite& suite) { suite.GetSelectedStories(stories); });
}

void KelItemSuiteASB::ApplyConfiguredObjectAction()
{
    GuardedEach<ItemSuite>(this, "IKelItemSuite::ApplyConfiguredObjectAction",
         [](ItemSuite& suite) { suite.ApplyConfiguredObjectAction(); });
}
