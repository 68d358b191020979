#pragma once
// The selection suite of text: tags, content and insertion points at the text selection.

#include "host/base/HostTypes.h"
#include "host/base/WideString.h"
#include "host/objects/IPMUnknown.h"

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END
namespace hs {
class UIDRef;
}
class IVyKelDataTagTextAttr;
class KelTagInfo;
class KelTextFormatData;
class KelXMLContent;

/**
    Answered on the selection: the abstract suite dispatches every operation to the concrete suites
    of the current selection. Results of type ErrorCode are the host's; some are read as bool.
    Main thread only.

    The operations keep this order in both plug-ins (slots 3 to 13 after the three of IPMUnknown).
*/
class IVyKelTextSuite : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A33};

    virtual hs::ErrorCode SelectionHasTags() const = 0;
    virtual hs::ErrorCode ApplyTagToSelection(IVyKelDataTagTextAttr* tag) = 0;
    virtual hs::ErrorCode GetSelectionTagInfo(KelTagInfo& info) = 0;
    virtual hs::ErrorCode CheckSelectionTagRuns() = 0;
    virtual hs::ErrorCode PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                                  XERCES_CPP_NAMESPACE::DOMElement* element,
                                                  KelXMLContent* content) = 0;
    virtual hs::ErrorCode IsCaret() = 0;
    virtual hs::ErrorCode GetSelectionFrames(hs::UIDRef& frames) = 0;
    virtual hs::bool16 HasTextSelection() const = 0;
    virtual hs::ErrorCode InsertTextAtSelection(hs::WideString text, KelTextFormatData& format, bool value) = 0;
    virtual hs::bool16 CheckCaretState() const = 0;
    virtual hs::ErrorCode InsertInsertionPointAtSelection(hs::int32 insertionPointId) = 0;
    virtual ~IVyKelTextSuite() = default;
};
