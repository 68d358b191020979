#pragma once
// The selection suite of page items: what the selected frames are and the content operations on them.

#include "host/base/HostTypes.h"
#include "host/objects/IPMUnknown.h"

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END
namespace hs {
class UIDList;
class UIDRef;
}  // namespace hs
class KelTagCajaInfo;
class KelXMLContent;

/**
    Answered on the selection: the abstract suite dispatches every operation to the concrete suites
    of the current selection. Results of type ErrorCode are the host's. Main thread only.

    The operations keep this order in both plug-ins (slots 3 to 15 after the three of IPMUnknown).
*/
class IKelItemSuite : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A38};

    virtual void GetSelectedItems(hs::UIDList& items) = 0;
    virtual void CheckSelectionFree(bool& free) = 0;
    virtual hs::bool16 IsItemPairSelected() = 0;
    virtual hs::bool16 SelectionHasMarkedItem() = 0;
    virtual hs::bool16 IsSingleFreeItem() = 0;
    virtual hs::ErrorCode AssignSelectedItem(KelTagCajaInfo& info) = 0;
    virtual void GetSelectedItemInfo(KelTagCajaInfo& info) = 0;
    virtual hs::ErrorCode PlaceContentInSelectedItem(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                                     XERCES_CPP_NAMESPACE::DOMElement* element, hs::int32 value,
                                                     KelXMLContent* content) = 0;
    virtual hs::ErrorCode UnassignItem(const hs::UIDRef& item) = 0;
    virtual hs::ErrorCode UnassignSelectedItem() = 0;
    virtual hs::ErrorCode IsSelectionEmpty() = 0;
    virtual void GetSelectedStories(hs::UIDList& stories) = 0;
    virtual void ApplyConfiguredObjectAction() = 0;
    virtual ~IKelItemSuite() = default;
};
