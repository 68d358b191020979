/*
 * Reacts to the host's document and story signals: Respond reads the signal's ID and hands the
 * work to a free function for that event. Opening edits the stories before an observer is
 * attached, and closing finishes queued work before the observers are detached, so the order of
 * calls inside those functions matters. Removal of local files spans two signals: the path is
 * noted while the document is closing, and the deletion waits for the closed signal. The
 * DocWchPendingRemovals singleton carries the notes from one to the other.
 */
#include "InDesignModel/Core/ModelDocWchResponder.h"

#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/ContentManager/HidTxtIDs.h"
#include "InDesignModel/ContentManager/ZelInsPointInstruction.h"
#include "InDesignModel/Core/DocWchPendingRemovals.h"
#include "InDesignModel/Core/DocWchServiceIDs.h"
#include "InDesignModel/Core/KelDatabaseObserver.h"
#include "InDesignModel/Core/KelDocObserver.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IVyTransDocData.h"
#include "InDesignModel/Interfaces/IHidTxtModel.h"
#include "InDesignModel/Interfaces/IZelContentManager.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyException.h"
#include "common/VyLocalDataFolder.h"
#include "common/VyTextUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IUIDData.h"
#include "host/commands/data/IUIDListData.h"
#include "host/database/IDataBase.h"
#include "host/database/IDatabaseObserver.h"
#include "host/documents/signals/IDocumentSignalData.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/notify/IObserver.h"
#include "host/objects/InterfacePtr.h"
#include "host/services/ISignalMgr.h"
#include "host/session/ISessionDocumentOptions.h"
#include "host/session/ISession.h"
#include "host/objects/UtilsBoss.h"
#include "host/text/IStoryList.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextUtils.h"
#include "host/text/TextIDs.h"
#include "session/ZelLoginData.h"
#include "session/detail/SessionWorkspace.h"

#include <algorithm>
#include <filesystem>
#include <vector>

HS_REGISTER_IMPLEMENTATION(ModelDocWchResponder, kModelDocWchResponderImpl);

namespace {

// The story's observer of the model content manager.
constexpr hs::PMIID kStoryObserverIID{0xC1A32};

// Gives a null reference when the signal carries no document data; Respond stops on that before it
// dispatches.
hs::UIDRef SignalledDocument(hs::ISignalMgr& signal)
{
    const hs::InterfacePtr<hs::IDocumentSignalData> data(&signal, hs::IID_IDOCUMENTSIGNALDATA);
    return data ? data->GetDocument() : hs::UIDRef();
}

// Asked afresh at each event, so a changed login setting takes effect with the next signal. It
// governs the story observers alone; the document and database observers are handled whatever it
// says.
bool StoryTracking()
{
    return ZelLoginData::GetInstance().IsXmlUpdateEnabled();
}

// Depends on the login name at the time of the call. It is worked out once when a folder is noted
// and again when the noted folders are removed.
std::filesystem::path LocalRepositoryRoot()
{
    return std::filesystem::path(
        Utf16ToUtf8(GetLocalDataFolder(ZelLoginData::GetInstance().GetLoginName())));
}

// Asks the object's observer under the interface to attach or detach itself; nothing without one.
void AttachObserverOf(const hs::UIDRef& object, hs::PMIID observerIID, bool attach)
{
    const hs::InterfacePtr<hs::IObserver> observer(object, observerIID);
    if (!observer)
        return;
    if (attach)
        observer->AutoAttach();
    else
        observer->AutoDetach();
}

void AttachStoryObserver(const hs::UIDRef& story, bool attach)
{
    AttachObserverOf(story, kStoryObserverIID, attach);
}

// Reaches just the stories the host counts as user accessible. Used with the same flag logic at
// both ends of a document's life: true after opening, false before closing.
void AttachStoryObservers(const hs::UIDRef& document, bool attach)
{
    const hs::InterfacePtr<hs::IStoryList> stories(document, hs::IID_ISTORYLIST);
    if (!stories)
        return;
    for (hs::int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i)
        AttachStoryObserver(hs::UIDRef(document.GetDataBase(), stories->GetNthUserAccessibleStoryUID(i)), attach);
}

void AttachDocObserver(const hs::UIDRef& document, bool attach)
{
    AttachObserverOf(document, KelDocObserver::kObserverIID, attach);
}

// Removal first asks the database whether the observer is registered, because a closing document
// may never have had it: a newly created document gets the document observer alone, and a silently
// opened one gets none.
void RegisterDatabaseObserver(const hs::UIDRef& document, bool add)
{
    const hs::InterfacePtr<hs::IDatabaseObserver> observer(document, KelDatabaseObserver::kObserverIID);
    hs::IDataBase* db = document.GetDataBase();
    if (!observer || !db)
        return;
    if (add)
        db->AddObserver(observer.get());
    else if (db->IsObserverRegistered(observer.get()))
        db->RemoveObserver(observer.get());
}

// Without a session or its document options the answer is false, so the opened document is then
// handled in full.
bool OpenedDocumentsIgnored()
{
    hs::ISession* session = hs::GetExecutionContextSession();
    if (!session)
        return false;
    const hs::InterfacePtr<hs::ISessionDocumentOptions> options(session, hs::IID_ISESSIONDOCUMENTOPTIONS);
    return options && options->IsSilentOpen();
}

// The hidden-text markers of insertion points in the story become insertion points again, later
// text positions first: the anchor character goes and the insertion point takes its place.
void RestoreStoryInsertionPoints(const hs::UIDRef& story, IZelTagUtils& tagUtils, hs::ITextUtils& textUtils)
{
    const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
    if (!model)
        return;
    const hs::InterfacePtr<hs::ITextModelCmds> edits(model.get(), hs::IID_ITEXTMODELCMDS);
    // The last argument is one less than the story's length, and max keeps it from going below
    // zero: a length of 20 passes 19, a length of 0 passes 0 and not -1.
    std::vector<hs::ITextUtils::OwnedItemInfo> owned =
        textUtils.CollectOwnedItems(model.get(), 0, std::max<hs::int32>(0, model->TotalLength() - 1));
    // Each replacement may shift the text behind it, so the walk goes backwards and relies on the
    // items being in text order. With markers at 5 and 12, the one at 12 is replaced first and
    // position 5 still holds.
    for (auto item = owned.rbegin(); item != owned.rend(); ++item) {
        if (item->itemClass != kHidTxtBoss)
            continue;
        const hs::InterfacePtr<IHidTxtModel> hidden(hs::UIDRef(story.GetDataBase(), item->uid), IHidTxtModel::kDefaultIID);
        hs::int32 start = 0;
        hs::int32 length = 0;
        // The span locates the hidden text within the story's own text model, which is why the
        // marker is read through the same model below.
        if (!hidden || !hidden->GetThreadSpan(&start, &length))
            continue;
        // Parsed before the anchor is deleted, since the ID found in the hidden text is needed for
        // the new insertion point afterwards.
        ZelInsPointInstruction marker;
        ParseInsPointInstruction(model->GetText(start, length), marker);
        if (!marker.isInsertionPoint || !edits)
            continue;
        // Deletes the single anchor character. If the command cannot be made or fails, the marker
        // stays and no insertion point is added, so the two do not end up side by side.
        const hs::InterfacePtr<hs::ICommand> remove(edits->DeleteCmd(item->position, 1));
        if (!remove || hs::CmdUtils::ProcessCommand(remove.get()) != hs::kSuccess)
            continue;
        hs::int32 position = item->position;
        tagUtils.InsertInsertionPoint(model.get(), position, marker.id);
    }
}

void RestoreInsertionPoints(const hs::UIDRef& document)
{
    // A document whose ID is 0 is left as it is; DocumentSaved makes the same test before it saves
    // contents.
    if (KelDocument(document).GetDocumentId() == 0)
        return;
    const hs::InterfacePtr<hs::IStoryList> stories(document, hs::IID_ISTORYLIST);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    const hs::InterfacePtr<hs::ITextUtils> textUtils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
    if (!stories || !tagUtils || !textUtils)
        return;
    for (hs::int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i)
        RestoreStoryInsertionPoints(hs::UIDRef(document.GetDataBase(), stories->GetNthUserAccessibleStoryUID(i)),
                                    *tagUtils, *textUtils);
}

// Restoring comes first because it edits the stories: observers attached afterwards do not hear
// those edits as changes. A silent open skips the restoring as well as the observers.
void DocumentOpened(const hs::UIDRef& document)
{
    if (OpenedDocumentsIgnored())
        return;
    RestoreInsertionPoints(document);
    AttachDocObserver(document, true);
    RegisterDatabaseObserver(document, true);
    if (StoryTracking())
        AttachStoryObservers(document, true);
}

// A read-only document ends the work at once. An ID of 0 skips just the document's contents; the
// context is still saved.
void DocumentSaved(const hs::UIDRef& document)
{
    const KelDocument kelDocument(document);
    if (kelDocument.IsReadOnly())
        return;
    const hs::InterfacePtr<IZelContentManager> manager(QuerySessionWorkspaceInterface<IZelContentManager>());
    if (!manager)
        return;
    if (const hs::int32 documentId = kelDocument.GetDocumentId(); documentId != 0)
        manager->SaveDocumentContents(documentId);
    // A VyException from saving the context ends here without a log line. Other exceptions, and
    // those thrown by SaveDocumentContents above, go on to the guard in Respond.
    try {
        manager->SaveContext();
    } catch (const VyException&) {
    }
}

// Notes what the closing document asked to have removed once it is closed.
void NoteRemovalsOnClose(const hs::UIDRef& document)
{
    const hs::InterfacePtr<IVyTransDocData> transient(document, IVyTransDocData::kDefaultIID);
    std::wstring path;
    if (!transient || !KelDocument(document).GetFilePath(path) || path.empty())
        return;
    // The folder request wins when both flags are set, so a document leaves at most one note.
    if (transient->GetRemoveFolderOnClose())
        DocWchPendingRemovals::GetInstance().NoteFolder(path, LocalRepositoryRoot());
    else if (transient->GetDeleteFileOnClose())
        DocWchPendingRemovals::GetInstance().NoteFile(path);
}

// Queued text updates and placements are finished while the document is still open and its
// observers are still attached. Noting removals also has to happen here, because it reads the file
// path and the transient flags from the document itself.
void DocumentClosing(const hs::UIDRef& document)
{
    VyKelTextUpdateManager::GetInstance().FlushNow();
    ZelDPlaceProcessor::GetInstance().ProcessPending();
    RegisterDatabaseObserver(document, false);
    AttachDocObserver(document, false);
    if (StoryTracking())
        AttachStoryObservers(document, false);
    NoteRemovalsOnClose(document);
    // Last: wrappers still holding the document's record must not reach it once it is gone.
    VyZiDocData::DocumentClosing(document);
}

// The two signals carry different data: a creation names one story, a deletion gives a list.
// Missing data of either kind means that nothing is done.
void StoriesSignalled(hs::ISignalMgr& signal, bool created)
{
    if (!StoryTracking())
        return;
    if (created) {
        if (const hs::InterfacePtr<hs::IUIDData> story(&signal, hs::IID_ISTORYSIGNALUIDDATA); story)
            AttachStoryObserver(story->GetRef(), true);
        return;
    }
    const hs::InterfacePtr<hs::IUIDListData> stories(&signal, hs::IID_ISTORYSIGNALUIDLISTDATA);
    if (const hs::UIDList* list = stories ? stories->GetRef() : nullptr)
        for (hs::int32 i = 0; i < list->Length(); ++i)
            AttachStoryObserver(list->GetRef(i), false);
}

} // namespace

ModelDocWchResponder::ModelDocWchResponder(hs::IPMUnknown* boss) : CResponder(boss) {}

void ModelDocWchResponder::Respond(hs::ISignalMgr* signalMgr)
{
    if (!signalMgr)
        return;
    GuardEntryPoint("document-watch responder", [signalMgr] {
        hs::ISignalMgr& signal = *signalMgr;
        const hs::ServiceID id = signal.GetSignal();
        // Story signals are sorted out before the document lookup because they name their stories
        // through other interfaces and need no document data.
        if (id == doc_wch::kStoryCreated || id == doc_wch::kStoriesDeleted) {
            StoriesSignalled(signal, id == doc_wch::kStoryCreated);
            return;
        }
        // Also ahead of the lookup: the paths were noted at closing, so a closed signal is served
        // without asking for its document.
        if (id == doc_wch::kDocumentClosed) {
            DocWchPendingRemovals& removals = DocWchPendingRemovals::GetInstance();
            // The repository root is looked up just when a folder is waiting. With files alone, or
            // no notes at all, an empty path is passed.
            removals.RemoveNoted(removals.GetFolders().empty() ? std::filesystem::path() : LocalRepositoryRoot());
            return;
        }
        const hs::UIDRef document = SignalledDocument(signal);
        if (document.IsNull())
            return;
        if (id == doc_wch::kDocumentCreated)
            AttachDocObserver(document, true);
        else if (id == doc_wch::kDocumentOpened)
            DocumentOpened(document);
        else if (id == doc_wch::kDocumentSaved)
            DocumentSaved(document);
        else if (id == doc_wch::kDocumentClosing)
            DocumentClosing(document);
    });
}
