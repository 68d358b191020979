#pragma once
// The text selection suite on the host's text selection: tags, content and insertion points.

#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "host/framework/CPMUnknown.h"

/**
    Works on the text target of its selection (story, text model and selected range, asked afresh
    on every call); start equal to end is a caret. Without a text target or text model each
    operation answers as documented below, mostly 1. Anything thrown (the text reader's conversion
    error included) is logged as one ERROR line and answered as failure (1, false, out arguments as
    they were). Holds no data; main thread only.
*/
class CVyKelTextSuiteCSB final : public hs::CPMUnknown<IVyKelTextSuite>
{
public:
    explicit CVyKelTextSuiteCSB(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    /** The tag utilities' answer for the selected range; 1 without a text model. */
    hs::ErrorCode SelectionHasTags() const override;
    /** 1 for a null tag, no text model or a caret; otherwise the tag utilities' result. */
    hs::ErrorCode ApplyTagToSelection(IVyKelDataTagTextAttr* tag) override;
    /** Clears the flags and values (not the name), then reads the tags of the selection (of the
        character before a caret past the start): the first sets the values and the name, a
        second sets "multiple" and empties the name. Always 0. */
    hs::ErrorCode GetSelectionTagInfo(KelTagInfo& info) override;
    /** Removes the tags of the selected runs; for a caret past the start only the tag of the
        character before it, and only when the caret lies inside its run. 0, or 1 after a failed
        removal (0 without a text model). */
    hs::ErrorCode CheckSelectionTagRuns() override;
    /** Writes the selected text under element; 1 without a valid text selection. */
    hs::ErrorCode PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                          XERCES_CPP_NAMESPACE::DOMElement* element,
                                          KelXMLContent* content) override;
    /** 1 for a caret or without a text target. */
    hs::ErrorCode IsCaret() override;
    /** The frame of the selection: the first frame of the thread when the selection runs through
        several; frames stays as it was when no frame shows it. Always 0. */
    hs::ErrorCode GetSelectionFrames(hs::UIDRef& frames) override;
    hs::bool16 HasTextSelection() const override;
    /** Inserts the reader's pending characters and the text at the selection's start, styled
        unless skipAttributes; the reader's result, 1 without a text model. */
    hs::ErrorCode InsertTextAtSelection(hs::WideString text, KelTextFormatData& format, bool skipAttributes) override;
    /** True for a caret in a story whose attribute lock is not set. */
    hs::bool16 CheckCaretState() const override;
    /** Inserts an insertion point at the selection's start; 0, or 1 without a text model. */
    hs::ErrorCode InsertInsertionPointAtSelection(hs::int32 insertionPointId) override;
};
