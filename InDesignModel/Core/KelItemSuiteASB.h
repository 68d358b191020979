#pragma once
// The item selection suite on the host's abstract selection.

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "host/framework/CPMUnknown.h"

/**
    Hands every operation to the concrete item suites of the current selection (the integrator
    target's, last first): the questions and out-argument operations to each of them, the boolean
    questions until one answers true, the changes inside one command sequence whose result becomes
    the host's global error code. Anything thrown is logged as one ERROR line and answered as
    failure (1, false, out arguments as they were). Holds no data; main thread only.
*/
class KelItemSuiteASB final : public hs::CPMUnknown<IKelItemSuite>
{
public:
    explicit KelItemSuiteASB(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    void GetSelectedItems(hs::UIDList& items) override;
    void CheckSelectionFree(bool& free) override;
    hs::bool16 IsItemPairSelected() override;
    hs::bool16 SelectionHasMarkedItem() override;
    hs::bool16 IsSingleFreeItem() override;
    hs::ErrorCode AssignSelectedItem(KelTagCajaInfo& info) override;
    void GetSelectedItemInfo(KelTagCajaInfo& info) override;
    hs::ErrorCode PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                             XERCES_CPP_NAMESPACE::DOMElement* element, hs::int32 value,
                                             KelXMLContent* content) override;
    hs::ErrorCode UnassignItem(const hs::UIDRef& item) override;
    hs::ErrorCode UnassignSelectedItem() override;
    hs::ErrorCode IsSelectionEmpty() override;
    void GetSelectedStories(hs::UIDList& stories) override;
    void ApplyConfiguredObjectAction() override;
};
