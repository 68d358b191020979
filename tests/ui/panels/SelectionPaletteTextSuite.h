/*
 * Stands in for the text side of the active selection, with two public fields that a test sets
 * directly. Install registers the class on the abstract selection boss and hands back the instance
 * found on the active selection, so a document must be active by then. HasTextSelection and
 * GetSelectionTagInfo answer from the fields, while the calls that would change text return
 * failure.
 */
#pragma once
// The model's text suite for the tests of the palettes that follow the layout selection.

#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "commonZi/KelTagInfo.h"
#include "host/framework/CPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"
#include "host/testing/InstallAddIn.h"

/** A text selection when `hasText`, whose tag is `tag`; nothing else. Installed on the abstract
    selection by Install. */
class SelectionPaletteTextSuite final : public hs::CPMUnknown<IVyKelTextSuite>
{
public:
    explicit SelectionPaletteTextSuite(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    static SelectionPaletteTextSuite* Install()
    {
        if (!hs::InstallAddIn(hs::kAbstractSelectionBoss, kDefaultIID,
                              [](hs::IPMUnknown* boss) { return new SelectionPaletteTextSuite(boss); }))
            return nullptr;
        // Queries by the same interface id that InstallAddIn registered, so it finds the suite
        // just added.
        const hs::InterfacePtr<hs::IPMUnknown> suite(hs::selection::ActiveSelection(), kDefaultIID);
        // The cast is unchecked and relies on this class being what answers that id.
        return static_cast<SelectionPaletteTextSuite*>(suite.get());
    }

    hs::bool16 HasTextSelection() const override { return hasText ? 1 : 0; }
    hs::ErrorCode GetSelectionTagInfo(KelTagInfo& info) override
    {
        // The tag is handed out whatever hasText says; a test for "no text selection" depends on
        // the caller asking HasTextSelection.
        info = tag;
        return hs::kSuccess;
    }
    hs::ErrorCode SelectionHasTags() const override { return hs::kFailure; }
    hs::ErrorCode ApplyTagToSelection(IVyKelDataTagTextAttr*) override { return hs::kFailure; }
    hs::ErrorCode CheckSelectionTagRuns() override { return hs::kFailure; }
    hs::ErrorCode PlaceContentInSelection(XERCES_CPP_NAMESPACE::DOMDocument*, XERCES_CPP_NAMESPACE::DOMElement*,
                                          KelXMLContent*) override
    {
        return hs::kFailure;
    }
    hs::ErrorCode IsCaret() override { return hs::kFailure; }
    hs::ErrorCode GetSelectionFrames(hs::UIDRef&) override { return hs::kFailure; }
    hs::ErrorCode InsertTextAtSelection(hs::WideString, KelTextFormatData&, bool) override { return hs::kFailure; }
    hs::bool16 CheckCaretState() const override { return 0; }
    hs::ErrorCode InsertInsertionPointAtSelection(hs::int32) override { return hs::kFailure; }

    bool hasText = false;
    KelTagInfo tag;
};
