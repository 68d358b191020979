#pragma once
// The text selection suite on the host's abstract selection.

#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "host/framework/CPMUnknown.h"

/**
    Hands every operation to the concrete text suites of the current selection (the integrator
    target's, last first): the boolean questions until one answers non-zero, everything else
    inside one command sequence whose result becomes the host's global error code. Anything
    thrown is logged as one ERROR line and answered as failure (1, false, out arguments as they
    were). Holds no data; main thread only.
*/
class CVyKelTextSuiteASB final : public hs::CPMUnknown<IVyKelTextSuite>
{
public:
    explicit CVyKelTextSuiteASB(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::ErrorCode SelectionHasTags() const override;
    hs::ErrorCode ApplyTagToSelection(IVyKelDataTagTextAttr* tag) override;
    hs::ErrorCode GetSelectionTagInfo(KelTagInfo& info) override;
    hs::ErrorCode CheckSelectionTagRuns() override;
    hs::ErrorCode PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                          XERCES_CPP_NAMESPACE::DOMElement* element,
                                          KelXMLContent* content) override;
    hs::ErrorCode IsCaret() override;
    hs::ErrorCode GetSelectionFrames(hs::UIDRef& frames) override;
    hs::bool16 HasTextSelection() const override;
    hs::ErrorCode InsertTextAtSelection(hs::WideString text, KelTextFormatData& format, bool value) override;
    hs::bool16 CheckCaretState() const override;
    hs::ErrorCode InsertInsertionPointAtSelection(hs::int32 insertionPointId) override;
};
