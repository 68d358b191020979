/*
 * Lets a test play the text selection for code that tags it, places content in it or inserts text.
 * Calls are logged first and answered afterwards, and the answers are independent of one another:
 * a test that wants a caret or a text selection must set each related field so that they agree.
 * One method also passes data back through its argument, GetSelectionFrames, which copies a
 * prepared reference to the caller.
 */
#pragma once
// A recording IVyKelTextSuite, for tests of code that uses it on the selection.

#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "host/framework/CPMUnknown.h"
#include "testing/model/RecordedCalls.h"

/**
    Records every call with its arguments in order and answers the public ...Answer fields (0,
    false, empty or null until a test sets them); out arguments are left as they are, except that
    GetSelectionFrames gives selectionFrames when a test set it.
*/
class FakeVyKelTextSuite final : public hs::CPMUnknown<IVyKelTextSuite>, public RecordedCalls
{
public:
    explicit FakeVyKelTextSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    hs::ErrorCode SelectionHasTags() const override
    {
        Record("SelectionHasTags");
        return selectionHasTagsAnswer;
    }
    hs::ErrorCode ApplyTagToSelection(IVyKelDataTagTextAttr* tag) override
    {
        Record("ApplyTagToSelection", {ArgumentText(tag)});
        return applyTagToSelectionAnswer;
    }
    hs::ErrorCode GetSelectionTagInfo(KelTagInfo& info) override
    {
        // The address of the caller's structure is logged, not its contents, and the structure is
        // not filled; even with a success answer the caller reads back what it put there.
        Record("GetSelectionTagInfo", {ArgumentText(&info)});
        return getSelectionTagInfoAnswer;
    }
    hs::ErrorCode CheckSelectionTagRuns() override
    {
        Record("CheckSelectionTagRuns");
        return checkSelectionTagRunsAnswer;
    }
    hs::ErrorCode PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument* document,
                                          XERCES_CPP_NAMESPACE::DOMElement* element, KelXMLContent* content) override
    {
        Record("PlaceContentInSelection", {ArgumentText(document), ArgumentText(element), ArgumentText(content)});
        return placeContentInSelectionAnswer;
    }
    hs::ErrorCode IsCaret() override
    {
        Record("IsCaret");
        return isCaretAnswer;
    }
    hs::ErrorCode GetSelectionFrames(hs::UIDRef& frames) override
    {
        // Logging comes before the assignment below, so the entry shows the reference as the
        // caller passed it; in the other order it would show the test's own selectionFrames.
        Record("GetSelectionFrames", {ArgumentText(frames)});
        // A null selectionFrames means the test prepared none, and the caller's reference is kept
        // instead of being overwritten with null.
        if (!selectionFrames.IsNull())
            frames = selectionFrames;
        // The code is returned whether or not frames was assigned, so a test can combine a failure
        // with a valid reference, or success with an untouched one.
        return getSelectionFramesAnswer;
    }
    hs::bool16 HasTextSelection() const override
    {
        Record("HasTextSelection");
        return hasTextSelectionAnswer;
    }
    hs::ErrorCode InsertTextAtSelection(hs::WideString text, KelTextFormatData& format, bool value) override
    {
        // Text and value are logged themselves, but format through its address, so the entry does
        // not show the formatting asked for.
        Record("InsertTextAtSelection", {ArgumentText(text), ArgumentText(&format), ArgumentText(value)});
        return insertTextAtSelectionAnswer;
    }
    hs::bool16 CheckCaretState() const override
    {
        Record("CheckCaretState");
        return checkCaretStateAnswer;
    }
    hs::ErrorCode InsertInsertionPointAtSelection(hs::int32 insertionPointId) override
    {
        Record("InsertInsertionPointAtSelection", {ArgumentText(insertionPointId)});
        return insertInsertionPointAtSelectionAnswer;
    }

    hs::ErrorCode selectionHasTagsAnswer{};
    hs::ErrorCode applyTagToSelectionAnswer{};
    hs::ErrorCode getSelectionTagInfoAnswer{};
    hs::ErrorCode checkSelectionTagRunsAnswer{};
    hs::ErrorCode placeContentInSelectionAnswer{};
    hs::ErrorCode isCaretAnswer{};
    hs::ErrorCode getSelectionFramesAnswer{};
    // This is data for an out argument, not a return value; it needs no braces because it is a
    // class whose default state must count as null for the check in GetSelectionFrames.
    hs::UIDRef selectionFrames;
    hs::bool16 hasTextSelectionAnswer{};
    hs::ErrorCode insertTextAtSelectionAnswer{};
    hs::bool16 checkCaretStateAnswer{};
    hs::ErrorCode insertInsertionPointAtSelectionAnswer{};
};
