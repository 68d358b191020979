/*
 * Turns each change of the host's selection into one publication that updates shared state and
 * calls the receivers in a fixed order. The two host callbacks go through PublishCurrentSelection,
 * while the refresh hook calls the static PublishSelection directly, so a publication doesn't
 * depend on an observer object. A file-level reference remembers the document of the last run and
 * lets the next one tell a switch of document from a new selection inside it. The flags and ids go
 * to ZelFrontDocContext, partly before and partly after certain receivers run, so moving a step
 * changes what a receiver can read there.
 */
#include "ui/shell/VyKelSelectionObserver.h"

#include "InDesignModel/Interfaces/IKelItemSuite.h"
#include "InDesignModel/Interfaces/IVyKelTextSuite.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "common/VyLogger.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/KelTagCajaInfo.h"
#include "commonZi/KelTagInfo.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/UIDList.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/session/IActiveContext.h"
#include "host/session/ISession.h"
#include "ui/session/ZelFrontDocContext.h"
#include "ui/shell/VyKelSelectionReceivers.h"
#include "ui/shell/ZelPluginIDs.h"
#include "ui/shell/orders/OrderHooks.h"

#include <exception>
#include <string>

namespace {

// The front document as the last publication saw it.
hs::UIDRef gSelectionCurrentDocument;
// The content palette's refresh hook, while registered.
int gSelectionRefreshHook = 0;

// IsTagContentCheckedOut asks the document about tags of this object type; a tag of another type
// counts as not checked out.
constexpr int kSelectionEiObjectType = 6;

hs::UIDRef SelectionFrontDocument()
{
    // With no active document the reference is expected to be null, which PublishSelection takes
    // as its cue to clear the state.
    ZiDocument front;
    front.UseActiveDocument();
    return front.GetUIDRef();
}

// The model plug-in's place mode: the EI the selected frames share.
void HandSelectionEiToModel()
{
    hs::UIDList frames;
    GetSelectedFrames(frames);
    int eiType = 0;
    // The call needs eiType as an output, but just the shared id goes on to the place mode.
    const int commonEi = GetCommonEi(frames, eiType);
    const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
    if (utils)
        utils->SetPlaceMode(commonEi);
}

// A selected frame belongs to an EI that is not layout-checked out into the document.
bool HasFrameOfEiNotCheckedOut(const KelDocument& document, const hs::UIDList& items)
{
    for (int i = 0; i < items.Length(); ++i) {
        const int eiId = KelPageItem(items.GetRef(i)).GetEiId();
        // An id of 0 marks a frame without an EI, which can't make the answer true. With ids 0, 12
        // and 15, where 12 is checked out and 15 is not, the loop skips the first, passes the
        // second and returns true at the third.
        if (eiId == 0)
            continue;
        // Starting from false means that a query which leaves the value alone counts the EI as not
        // checked out.
        bool checkedOut = false;
        document.IsEiLayoutCheckedOut(eiId, checkedOut);
        if (!checkedOut)
            return true;
    }
    return false;
}

// The tag of the selection: from the text suite for a text selection, else from the item suite's
// box tag (which also decides the frames-not-checked-out flag).
KelTagInfo ReadSelectionTag(hs::IPMUnknown* selection, const KelDocument& document)
{
    KelTagInfo tag;
    // The text suite is asked first. Returning from here leaves the frames-not-checked-out flag at
    // the false that PublishSelection set before the call.
    if (const hs::InterfacePtr<IVyKelTextSuite> text(selection, IVyKelTextSuite::kDefaultIID);
        text && text->HasTextSelection()) {
        text->GetSelectionTagInfo(tag);
        return tag;
    }
    const hs::InterfacePtr<IKelItemSuite> items(selection, IKelItemSuite::kDefaultIID);
    if (!items)
        return tag;
    KelTagCajaInfo box;
    items->GetSelectedItemInfo(box);
    tag.SetHasMultipleTags(false);
    // Index 0 means that the box carries no tag; name, type and ids are then left at the defaults
    // of the new tag.
    if (box.GetTagIndex() != 0) {
        tag.SetHasTag(true);
        tag.SetIndex(box.GetTagIndex());
        tag.SetName(box.GetTagName());
        tag.SetObjectType(box.GetObjectType());
        tag.SetObjectId(box.GetObjectId());
    }
    // In a read-only document the flag stays false, whatever the state of the selected frames.
    if (!document.IsReadOnly()) {
        hs::UIDList selected;
        items->GetSelectedItems(selected);
        ZelFrontDocContext::SetFramesNotCheckedOut(HasFrameOfEiNotCheckedOut(document, selected));
    }
    return tag;
}

bool IsTagContentCheckedOut(const KelTagInfo& tag, const KelDocument& document)
{
    if (tag.GetObjectType() != kSelectionEiObjectType || tag.GetObjectId() == 0)
        return false;
    bool checkedOut = false;
    // The tag holds an extra id, not an EI id, so it has to be translated by the document before
    // the check-out query.
    document.IsEiContentCheckedOut(document.GetEiIdFromExtraId(tag.GetObjectId()), checkedOut);
    return checkedOut;
}

// The publication-instance id of the document's transient data; the current one without it.
int PublicationInstanceOf(const hs::UIDRef& document)
{
    const hs::InterfacePtr<IVyTransDocData> transient(document, IVyTransDocData::kDefaultIID);
    return transient ? transient->GetInstPubId() : ZelFrontDocContext::GetPublicationInstanceId();
}

}  // namespace

VyKelSelectionObserver::VyKelSelectionObserver(hs::IPMUnknown* boss)
    : ActiveSelectionObserver(boss, IID_IZELSELECTIONOBSERVER)
{
}

VyKelSelectionObserver::~VyKelSelectionObserver() = default;

const hs::UIDRef& VyKelSelectionObserver::GetCurrentDocument()
{
    return gSelectionCurrentDocument;
}

void VyKelSelectionObserver::RegisterOrderHooks()
{
    // A second registration would overwrite the first id, and the first hook could then no longer
    // be unregistered.
    if (gSelectionRefreshHook != 0)
        return;
    gSelectionRefreshHook = OrderHooks::PublishActiveSelection.Register([] {
        // The selection is looked up when the hook fires, not when it is registered. A missing
        // session or context is published as a null selection.
        hs::ISession* session = hs::GetExecutionContextSession();
        hs::IActiveContext* context = session != nullptr ? session->GetActiveContext() : nullptr;
        PublishSelection(context != nullptr ? context->GetContextSelection() : nullptr);
    });
}

void VyKelSelectionObserver::UnregisterOrderHooks()
{
    OrderHooks::PublishActiveSelection.Unregister(gSelectionRefreshHook);
    // Zero marks the hook as free again, so that a later RegisterOrderHooks registers it anew.
    gSelectionRefreshHook = 0;
}

void VyKelSelectionObserver::OnSelectionChanged(const hs::SelectionMessage*)
{
    PublishCurrentSelection();
}

void VyKelSelectionObserver::OnSelectionAttributeChanged(const hs::SelectionMessage* message)
{
    if (message != nullptr && message->WasSuiteAffected(IVyKelTextSuite::kDefaultIID))
        PublishCurrentSelection();
}

void VyKelSelectionObserver::PublishCurrentSelection()
{
    try {
        const hs::InterfacePtr<hs::IPMUnknown> selection(QueryAbstractSelection());
        PublishSelection(selection.get());
    } catch (const std::exception& error) {
        VyLogger::GetInstance().Log(VyLogLevel::kError, std::string("selection observer: ") + error.what());
    }
}

void VyKelSelectionObserver::PublishSelection(hs::IPMUnknown* selection)
{
    const VyKelSelectionReceivers& receivers = VyKelSelectionReceivers::Current();
    // Runs before the check for a front document, so the place mode is updated even when the rest
    // of the state is about to be cleared.
    HandSelectionEiToModel();

    // Cleared on every publication, because ReadSelectionTag sets the flag on just one of its
    // paths; without this the value of the previous selection would survive a text selection or a
    // read-only document.
    ZelFrontDocContext::SetFramesNotCheckedOut(false);
    if (receivers.contentSelectionChanged)
        receivers.contentSelectionChanged(selection);

    const hs::UIDRef front = SelectionFrontDocument();
    if (front.IsNull()) {
        // Forgetting the document also means that the same one, when it comes to the front again,
        // counts as new and has its user checked again.
        gSelectionCurrentDocument = hs::UIDRef();
        ZelFrontDocContext::Clear();
        if (receivers.importSetDocument)
            receivers.importSetDocument(hs::UIDRef());
        if (receivers.toolInfoClear)
            receivers.toolInfoClear();
        // The frames the template box and the formula panel held belong to a document that is gone.
        if (receivers.templateBoxSelectionChanged)
            receivers.templateBoxSelectionChanged(nullptr);
        if (receivers.mathSelectionChanged)
            receivers.mathSelectionChanged(nullptr);
        return;
    }
    if (front != gSelectionCurrentDocument) {
        // Stored before the receiver is called, so GetCurrentDocument already answers the new
        // document during the user check. Further selections in the same document skip the check.
        gSelectionCurrentDocument = front;
        if (receivers.checkDocumentUser)
            receivers.checkDocumentUser(front);
    }

    const KelDocument document(gSelectionCurrentDocument);
    ZelFrontDocContext::SetEditableSystemDocument(document.GetDocumentId() != 0 && !document.IsReadOnly());

    const int ceId = document.GetCeId();
    // The import palette is told just when the id differs from the one it last had: 7 after 7
    // makes no call, 8 after 7 does. An empty lastCeId counts as 0, so a document with id 0 then
    // makes no call either.
    if (ceId != (receivers.lastCeId ? receivers.lastCeId() : 0) && receivers.importSetCeId)
        receivers.importSetCeId(ceId);

    // Has to follow the reset of the flag above, since reading the tag may set it, and precede the
    // receivers below, which can then read the final value.
    const KelTagInfo tag = ReadSelectionTag(selection, document);

    // The receivers below find the ids of this document in the context; those called above ran
    // before this update.
    ZelFrontDocContext::Set(document.GetDocumentId(), PublicationInstanceOf(gSelectionCurrentDocument));

    if (receivers.templateBoxSelectionChanged)
        receivers.templateBoxSelectionChanged(selection);
    if (receivers.toolInfoShowSelection)
        receivers.toolInfoShowSelection(gSelectionCurrentDocument, selection);

    // The tag was read before the palettes were called, so the highlight describes the selection
    // as it was at that point of the publication.
    const bool contentCheckedOut = IsTagContentCheckedOut(tag, document);
    if (receivers.highlightNode)
        receivers.highlightNode(tag.HasTag(), tag.GetObjectType(), tag.GetObjectId(), tag.GetIndex(),
                                tag.HasMultipleTags(), contentCheckedOut);

    if (receivers.importSetDocument)
        receivers.importSetDocument(gSelectionCurrentDocument);
    if (receivers.mathSelectionChanged)
        receivers.mathSelectionChanged(selection);
}

HS_REGISTER_IMPLEMENTATION(VyKelSelectionObserver, kVyKelSelectionObserverImpl);
