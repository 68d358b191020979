#pragma once
// The plug-in's menu actions: performing them and refreshing their states.

#include "host/base/UIDRef.h"
#include "host/actions/CActionComponent.h"

namespace hs {
class IDocument;
}

/**
    Registered under 0x18620C. The host asks it to perform one of the plug-in's actions (0x186200
    plus an offset) or to refresh the states of a list of actions before it shows a menu. Each call
    reads the context document, its place in the system, local mode and the stopped flag afresh; the
    component keeps nothing between calls. The handlers below do the work of the actions on items,
    frames and documents; a handler that takes the context document receives null when none is open.
    Host main thread only.
*/
class KelActionComponent final : public hs::CActionComponent
{
public:
    explicit KelActionComponent(hs::IPMUnknown* boss);
    ~KelActionComponent() override;

    void RefreshActionStates(hs::IActiveContext* context, hs::ActionStateList* list, hs::IPMUnknown* widget,
                             hs::IPMUnknown* view) override;
    void PerformAction(hs::IActiveContext* context, hs::ActionID action, hs::IPMUnknown* widget,
                       hs::IPMUnknown* view) override;

    // Editorial items and frames.
    static void CheckOutSelection(hs::IDocument* document, bool layout, bool content);
    static void CreateEiFromSelection(hs::IDocument* document);
    static void DetachMasterFrames(hs::IDocument* document);
    static void RemoveBoxes(const hs::UIDRef& document, bool anchored);
    static void ChooseInsertionPointEi(hs::IDocument* document);
    static void CreateInsertionPoint(hs::IDocument* document);
    /** The state rule of the insertion-point creation: a page document, the text tool, a chosen EI. */
    static bool CanCreateInsertionPoint(hs::IDocument* document);
    static void PreviewEi(hs::IDocument* document);
    static void Commit(hs::IDocument* document);
    static void VerifyTags(const hs::UIDRef& document);
    static void ResetPreviewSnapshots();
    /** Takes the selected frames (or the selected text) out of their content; with nothing selected
        it says so. */
    static void UnassignSelectedItems(const hs::UIDRef& document);
    static void RemoveDeletedEis(const hs::UIDRef& document);
    static void RemoveOrphanInsertionPoints(const hs::UIDRef& document);

    // Documents, styles, images and the local login.
    static void CheckInAllDocuments();
    static void UndoCheckOutAllDocuments();
    static void UpdateDocumentStyles(const hs::UIDRef& document);
    static void GenerateImageDescriptions(const hs::UIDRef& document);
    static void ShowPdfPresets();
    static void LocalLogout();
    static void SaveSystemCopy(hs::IDocument* document);
    static void DeveloperTest(hs::IDocument* document);
};
