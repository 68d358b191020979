/*
 * Keeps the ids, tags and binary references stored on page items in step with what the user and
 * the host do to a document. Regular notifications reach Update, which passes commands to
 * CommandChanged and new items to ItemsAdded; lazy ones reach LazyUpdate. Some commands are seen
 * at their start and again when done, and the members set at the start (collecting_,
 * inLockedCommand_, lockNesting_, savedLock_) steer the handlers that run in between. Frames that
 * arrive during a collecting command are only listed in collectedFrames_ and are sorted out by the
 * later lazy notification.
 */
#include "InDesignModel/Core/KelDocObserver.h"

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelIDCommandDataLazy.h"
#include "InDesignModel/Interfaces/IZelIDCommandsDataManager.h"
#include "commonZi/ServerTypeCodes.h"
#include "commonclient/Content/NewEiFromLibraryCmdData.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ContentManager/ZelEiFrameUtils.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/VyZiDocData.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/base/HostConstants.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IHierarchy.h"
#include "host/layout/LayoutIDs.h"
#include "host/layout/commands/ICopyDataList.h"
#include "host/links/ILink.h"
#include "host/commands/data/IUIDData.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/text/IInlineUtils.h"
#include "host/text/IStoryFrameList.h"
#include "host/text/RangeData.h"
#include "host/text/TextRange.h"

#include <map>
#include <set>
#include <vector>

HS_REGISTER_IMPLEMENTATION(KelDocObserver, kKelDocObserverImpl);

namespace {

// Protocols the observer attaches to.
constexpr hs::ProtocolID kItemsAddedProtocol{11306};
constexpr hs::ProtocolID kHierarchyProtocol{11268};
constexpr hs::ProtocolID kLinkProtocol{35841};
constexpr hs::ProtocolID kCommandManagerProtocol{4114};
constexpr hs::ProtocolID kSpreadListProtocol{1281};

// The change of the items-added notification.
constexpr hs::ClassID kItemsAddedChange{11289};

// Command classes the observer acts on.
constexpr hs::ClassID kDuplicateCommand{5126};
constexpr hs::ClassID kThreadCommand{531};
constexpr hs::ClassID kStoryThreadedCommand{25122};
constexpr hs::ClassID kFrameListCommand{3843};
constexpr hs::ClassID kParentResetCommands[] = {hs::ClassID{5903}, hs::ClassID{9484}};
// Between the start and the end of these commands new frames are gathered instead of being given
// ids at once.
constexpr hs::ClassID kCollectingCommands[] = {hs::ClassID{3845}, hs::ClassID{3847}, hs::ClassID{3852},
                                               hs::ClassID{540}, hs::ClassID{530}};
constexpr hs::ClassID kBinaryResetCommand{11294};
constexpr hs::ClassID kLinkCommand{35926};

// Item classes: frames, and the placed content a frame holds.
constexpr hs::ClassID kFrameClasses[] = {hs::ClassID{25089}, hs::ClassID{1025}};
constexpr hs::ClassID kPlacedContentClasses[] = {hs::ClassID{5890},  hs::ClassID{9473},  hs::ClassID{26113},
                                                 hs::ClassID{26114}, hs::ClassID{26115}, hs::ClassID{26127}};

template <std::size_t N>
bool IsClassAmong(hs::ClassID value, const hs::ClassID (&classes)[N])
{
    for (const hs::ClassID candidate : classes)
        if (candidate == value)
            return true;
    return false;
}

// Gives an empty class id when the item has no database or its UID is no longer valid, so GetClass
// is asked about valid UIDs only.
hs::ClassID ItemClassOf(const hs::UIDRef& item)
{
    hs::IDataBase* db = item.GetDataBase();
    return db && db->IsValidUID(item.GetUID()) ? db->GetClass(item.GetUID()) : hs::ClassID();
}

// Gives the direct parent in the hierarchy without checking its class. An item without a hierarchy
// gives a null reference, which callers must test.
hs::UIDRef ParentFrameOf(const hs::UIDRef& item)
{
    const hs::InterfacePtr<hs::IHierarchy> hierarchy(item, hs::IID_IHIERARCHY);
    if (!hierarchy)
        return hs::UIDRef();
    return hs::UIDRef(item.GetDataBase(), hierarchy->GetParentUID());
}

// An absent list and an empty one both come back as null, so callers need a single test before
// they index into the items.
const hs::UIDList* CommandItemsOf(const hs::ICommand& command)
{
    const hs::UIDList* items = command.GetItemList();
    return items && !items->IsEmpty() ? items : nullptr;
}

// The frames of a group at any depth, or the item itself.
void AppendWithMembers(const KelPageItem& item, hs::UIDList& frames)
{
    if (!item.IsGroup()) {
        frames.Append(item.GetUIDRef());
        return;
    }
    std::vector<ZiPageItem> members;
    item.GetChildren(members, true);
    // The children arrive from all levels, nested groups included; those groups are left out
    // because their own members are in the list too.
    for (const ZiPageItem& member : members)
        if (!member.IsGroup())
            frames.Append(member.GetUIDRef());
}

// The frames of the story, in thread order.
std::vector<KelPageItem> StoryFramesOf(const hs::UIDRef& story)
{
    std::vector<KelPageItem> frames;
    const hs::InterfacePtr<hs::IStoryFrameList> list(story, hs::IID_ISTORYFRAMELIST);
    if (!list)
        return frames;
    // The list holds text columns, not frames, so each column is traced through its hierarchy to
    // the frame around it. Columns without such a frame are skipped.
    for (const hs::UID column : list->GetFrames()) {
        const hs::InterfacePtr<hs::IHierarchy> hierarchy(hs::UIDRef(story.GetDataBase(), column), hs::IID_IHIERARCHY);
        if (const hs::UIDRef frame = GetFrameOfTextColumn(hierarchy.get(), 1); !frame.IsNull())
            frames.emplace_back(frame);
    }
    return frames;
}

// Re-places the tagged node of the run at the anchor of the frame (or of its nearest anchored
// ancestor) over the run.
void ReplaceNodeAroundAnchor(const hs::UIDRef& frame, IZelTagUtils& tagUtils)
{
    const hs::InterfacePtr<hs::IInlineUtils> inlines(hs::UtilsBoss::QueryUtils<hs::IInlineUtils>());
    hs::UIDRef story;
    hs::int32 position = 0;
    if (!inlines || !inlines->GetAnchor(frame, &story, &position) || story.IsNull())
        return;
    // The anchor takes up one character: an anchor at position 41 gives the range 41 to 42. The
    // first tagged run found there is placed again over that run's full range, not just over the
    // anchor character.
    CVyKelTagIterator runs(hs::TextRange(story, position, position + 1));
    if (runs.Next())
        tagUtils.PlaceContentNode(runs.GetContentType(), runs.GetContentId(), runs.GetNode(), story, runs.GetRange());
}

} // namespace

KelDocObserver::KelDocObserver(hs::IPMUnknown* boss) : CObserver(boss, hs::IID_IOBSERVER) {}

void KelDocObserver::AutoAttach()
{
    GuardEntryPoint("document observer: attach", [this] {
        const hs::InterfacePtr<hs::ISubject> subject(this, hs::IID_ISUBJECT);
        if (!subject)
            return;
        // The IsAttached tests make a repeated call harmless. Items-added needs both attachments:
        // the regular one lets Update list or number the new frames, the lazy one lets LazyUpdate
        // work through the list afterwards.
        if (!subject->IsAttached(this, kItemsAddedProtocol, kObserverIID))
            subject->AttachObserver(this, kItemsAddedProtocol, kObserverIID, hs::ISubject::kBothAttachments);
        for (const hs::ProtocolID protocol : {kHierarchyProtocol, kLinkProtocol, kCommandManagerProtocol, kSpreadListProtocol})
            if (!subject->IsAttached(this, protocol, kObserverIID))
                subject->AttachObserver(this, protocol, kObserverIID);
        // New-EI messages are handled in LazyUpdate alone, so the lazy attachment is enough. The
        // test must name the same attachment kind as the call.
        if (!subject->IsAttached(this, kNewEiProtocol, kObserverIID, hs::ISubject::kLazyAttachment))
            subject->AttachObserver(this, kNewEiProtocol, kObserverIID, hs::ISubject::kLazyAttachment);
    });
}

void KelDocObserver::AutoDetach()
{
    GuardEntryPoint("document observer: detach", [this] {
        const hs::InterfacePtr<hs::ISubject> subject(this, hs::IID_ISUBJECT);
        if (!subject)
            return;
        // Undoes the double attachment made in AutoAttach, one kind at a time.
        if (subject->IsAttached(this, kItemsAddedProtocol, kObserverIID)) {
            subject->DetachObserver(this, kItemsAddedProtocol, kObserverIID, hs::ISubject::kRegularAttachment);
            subject->DetachObserver(this, kItemsAddedProtocol, kObserverIID, hs::ISubject::kLazyAttachment);
        }
        for (const hs::ProtocolID protocol : {kHierarchyProtocol, kLinkProtocol, kCommandManagerProtocol, kSpreadListProtocol})
            if (subject->IsAttached(this, protocol, kObserverIID))
                subject->DetachObserver(this, protocol, kObserverIID);
        if (subject->IsAttached(this, kNewEiProtocol, kObserverIID, hs::ISubject::kLazyAttachment))
            subject->DetachObserver(this, kNewEiProtocol, kObserverIID, hs::ISubject::kLazyAttachment);
    });
}

void KelDocObserver::Update(hs::ClassID change, hs::ISubject*, hs::ProtocolID protocol, void* changedBy)
{
    // changedBy is cast to a command below without a type check. That holds only for these two
    // protocols, so another protocol must not be let through without looking at what it passes.
    if (!changedBy || (protocol != kCommandManagerProtocol && protocol != kItemsAddedProtocol))
        return;
    GuardEntryPoint("document observer: change", [&] {
        hs::ICommand& command = *static_cast<hs::ICommand*>(changedBy);
        if (protocol == kCommandManagerProtocol) {
            CommandChanged(change, command);
        } else if (change == kItemsAddedChange && command.GetCommandState() == hs::ICommand::kDone) {
            if (const hs::UIDList* items = CommandItemsOf(command))
                ItemsAdded(*items);
        }
    });
}

void KelDocObserver::LazyUpdate(hs::ISubject*, hs::ProtocolID protocol, const hs::LazyNotificationData* data)
{
    if (protocol == kNewEiProtocol) {
        GuardEntryPoint("document observer: new EI from library", [this, data] { NewEiDelivered(data); });
        return;
    }
    // An empty list means that no collecting command brought frames since the last pass, so the
    // costly walk over the document's page items is spared.
    if (protocol != kItemsAddedProtocol || collectedFrames_.IsEmpty())
        return;
    GuardEntryPoint("document observer: collected frames", [this] { HandleCollectedFrames(); });
}

void KelDocObserver::NewEiDelivered(const hs::LazyNotificationData* data)
{
    // The lazy data carries just a number; the command's record itself is looked up under that
    // number in the data manager on the document. The casts drop lazy data and records of other
    // kinds.
    const auto* lazy = dynamic_cast<const ZelIDCommandDataLazy*>(data);
    if (!lazy)
        return;
    const hs::InterfacePtr<IZelIDCommandsDataManager> manager(hs::GetUIDRef(this), IZelIDCommandsDataManager::kDefaultIID);
    if (!manager)
        return;
    auto* command = dynamic_cast<NewEiFromLibraryCmdData*>(manager->GetData(lazy->GetNumber()));
    if (!command)
        return;
    // The record's state tells a first delivery (1) from an undo (2) and a redo (3). Other states
    // are ignored.
    switch (command->GetState()) {
    case 1:
        NewEiFirstDelivery(*command);
        break;
    case 2:
        NewEiUndone(*command);
        break;
    case 3:
        NewEiRedone(*command);
        break;
    default:
        break;
    }
}

void KelDocObserver::CommandChanged(hs::ClassID commandClass, hs::ICommand& command)
{
    // Handlers run on both sides of a command: done is true once it has finished, and any other
    // state is treated as its start.
    const bool done = command.GetCommandState() == hs::ICommand::kDone;
    const hs::UIDList* items = CommandItemsOf(command);
    if (commandClass == kDuplicateCommand) {
        const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
        // The copies are handled while the merging flag is still set; the flag is cleared only
        // afterwards. It is set when the duplicate command starts.
        if (done)
            BoxesOfCopy(command);
        if (utils)
            utils->SetMerging(!done);
    } else if (commandClass == kThreadCommand) {
        if (done && items)
            ThreadedFrame(*items);
    } else if (commandClass == kStoryThreadedCommand) {
        if (done)
            SharedEiOfStory(command);
    } else if (commandClass == kFrameListCommand) {
        // The start is passed on even without items, because FrameListStarts must raise the
        // nesting count that FrameListEnds lowers again.
        if (!done)
            FrameListStarts(items ? *items : hs::UIDList());
        else
            FrameListEnds();
    } else if (IsClassAmong(commandClass, kParentResetCommands)) {
        if (!done && items)
            ResetParentBinaryIds(*items);
    } else if (IsClassAmong(commandClass, kCollectingCommands)) {
        // ItemsAdded and PlacedContentAdded read this flag while the command runs.
        collecting_ = !done;
    } else if (commandClass == kBinaryResetCommand) {
        if (done && items)
            for (hs::int32 i = 0; i < items->Length(); ++i) {
                KelPageItem item(items->GetRef(i));
                // Graphic frames keep their binary id here; the other items lose it.
                if (!item.IsGraphicFrame())
                    item.SetBinaryId(0);
            }
    } else if (commandClass == kLinkCommand) {
        if (done && items)
            ResetLinkedFrames(*items);
    }
}

void KelDocObserver::ItemsAdded(const hs::UIDList& items)
{
    const KelDocument document(hs::GetUIDRef(this));
    const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    for (hs::int32 i = 0; i < items.Length(); ++i) {
        const hs::UIDRef ref = items.GetRef(i);
        const hs::ClassID itemClass = ItemClassOf(ref);
        if (IsClassAmong(itemClass, kFrameClasses)) {
            if (tagUtils)
                tagUtils->NotifyDocumentChanged();
            // A frame brought in by a collecting command may carry ids from elsewhere, and these
            // can be compared only later, so nothing is written to it yet.
            if (collecting_) {
                // A UIDList belongs to one database, so the empty list is bound to that of the new
                // items before the first UID goes in.
                if (collectedFrames_.IsEmpty())
                    collectedFrames_ = hs::UIDList(items.GetDataBase());
                collectedFrames_.Append(ref.GetUID());
            } else {
                // Outside a collecting command the frame counts as new: it takes this document's
                // id and a box id of its own.
                KelPageItem frame(ref);
                frame.SetDocumentId(document.GetDocumentId());
                frame.AssignNewBoxId();
            }
        } else if (IsClassAmong(itemClass, kPlacedContentClasses)) {
            // Content that arrives while the model places an image or math itself must not reset
            // the frame's binary id or place its tag node again.
            if (utils && (utils->IsPlacingImage() || utils->IsPlacingMath()))
                continue;
            PlacedContentAdded(ref);
        }
    }
}

void KelDocObserver::PlacedContentAdded(const hs::UIDRef& content)
{
    const hs::UIDRef parent = ParentFrameOf(content);
    if (parent.IsNull())
        return;
    KelPageItem frame(parent);
    if (const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils()); tagUtils) {
        // A tag index of 0 means the frame is untagged. The node of a tagged frame is placed again
        // on the frame now that its content has changed.
        if (const hs::int32 tagIndex = frame.GetTagIndex(); tagIndex != 0)
            tagUtils->PlaceContentNode(frame.GetTagObjectType(), frame.GetTagObjectId(), tagIndex, parent,
                                       hs::RangeData(0, 1));
        if (frame.IsAnchored())
            ReplaceNodeAroundAnchor(parent, *tagUtils);
    }
    // During a collecting command the binary id stays, in line with HandleCollectedFrames, which
    // resets foreign frames with ResetDataKeepBinary.
    if (!collecting_)
        frame.SetBinaryId(0);
}

void KelDocObserver::HandleCollectedFrames()
{
    const KelDocument document(hs::GetUIDRef(this));
    const std::int32_t documentId = document.GetDocumentId();
    std::vector<KelPageItem> frames;
    document.GetPageItems(frames, true, false, true, false);
    const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils());
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    // With this flag set, foreign frames keep their data, locks and tags, yet still get a new box
    // id and this document's id.
    const bool keepData = utils && utils->GetFlagA();

    // Working on a copy with the member already cleared lets frames that are collected during the
    // loop start a new list, without disturbing this one or being lost.
    const hs::UIDList collected = collectedFrames_;
    collectedFrames_.Clear();
    for (hs::int32 i = 0; i < collected.Length(); ++i) {
        const hs::UIDRef ref = collected.GetRef(i);
        // The lazy notification comes later than the command, and a collected frame may have been
        // deleted in the meantime.
        if (!ref.GetDataBase() || !ref.GetDataBase()->IsValidUID(ref.GetUID()))
            continue;
        KelPageItem frame(ref);
        // A frame is foreign unless it stores this document's id and no other frame shares its box
        // id. In document 70, a frame with ids 70 and box 5 stays as it is if it alone has box 5,
        // but is foreign if another frame has it too. A stored document id of 0 or 69 is foreign
        // at once; box id 0 is not compared.
        bool foreign = true;
        if (const std::int32_t storedId = frame.GetDocumentId(); storedId != 0 && storedId == documentId) {
            foreign = false;
            if (const std::int32_t boxId = frame.GetBoxId(); boxId != 0)
                for (const KelPageItem& other : frames)
                    if (!other.IsSame(frame) && other.GetBoxId() == boxId) {
                        foreign = true;
                        break;
                    }
        }
        const bool isFrame = IsClassAmong(ItemClassOf(ref), kFrameClasses);
        if (foreign) {
            if (!keepData) {
                frame.ResetDataKeepBinary();
                frame.SetEditLocked(false);
                frame.SetPositionLocked(false);
                if (tagUtils) {
                    tagUtils->RemoveTagsFromTable(ref);
                    tagUtils->RemoveInsPointsFromTable(ref);
                }
            }
            if (isFrame)
                frame.AssignNewBoxId();
        }
        // Written last, because the foreign test above reads the old value.
        if (isFrame)
            frame.SetDocumentId(documentId);
    }
}

void KelDocObserver::BoxesOfCopy(hs::ICommand& command)
{
    const KelDocument document(hs::GetUIDRef(this));
    // Without a document id, or in a read-only document, copies are left as they are.
    if (document.GetDocumentId() == 0 || document.IsReadOnly())
        return;
    const hs::InterfacePtr<hs::ICopyDataList> copies(&command, hs::IID_ICOPYDATALIST);
    if (!copies)
        return;
    // Stays empty when the utilities or the document data are missing; a copy on any page then
    // counts as standing on a page not checked out.
    std::set<std::int32_t> fullyCheckedOut;
    if (const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils()); utils)
        if (VyZiDocData* data = utils->GetDocData(document.GetUIDRef())) {
            // The data object is released after use, so the ids are copied into the local set
            // first.
            data->GetFullyCheckedOutEis(fullyCheckedOut);
            data->Release();
        }

    bool pageNotCheckedOut = false;
    std::map<std::int32_t, hs::UIDList> groups;
    for (hs::int32 i = 0; i < copies->GetCount(); ++i) {
        const hs::UIDRef target = copies->GetTarget(i);
        if (target.IsNull())
            continue;
        const KelPageItem item(target);
        const std::int32_t eiId = item.GetEiId();
        const std::int32_t eiType = item.GetEiType();
        KelPage page;
        // Copies for which no page is found do not block the others.
        if (item.GetPage(page) && !fullyCheckedOut.count(page.GetEiId()))
            pageNotCheckedOut = true;
        // Items without an EI and those whose type is in the page range form no group.
        if (eiId != 0 && eiType > kHighestPageEiType) {
            // Copies that carry the same EI id share one list, made on first sight. Copies with
            // the ids 31, 31 and 44 give two groups and so two new EIs.
            auto [entry, made] = groups.try_emplace(eiId, target.GetDataBase());
            AppendWithMembers(item, entry->second);
        }
    }
    // One copy on a page not checked out is enough to call off the new EIs for the entire command,
    // including copies on other pages. Only the notifications go out.
    if (pageNotCheckedOut) {
        if (const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils()); tagUtils) {
            tagUtils->NotifyItemsChanged();
            tagUtils->NotifyEvent7();
        }
        return;
    }
    for (const auto& [eiId, frames] : groups)
        CreateEiFromFrames(document.GetUIDRef(), frames, 1, 0, 0);
}

void KelDocObserver::ThreadedFrame(const hs::UIDList& items)
{
    // With exactly two items, the second is the frame handed to the place processor.
    if (IsSystemDocument() && items.Length() == 2)
        ZelDPlaceProcessor::GetInstance().SetLinkedFrame(items.GetRef(1));
}

void KelDocObserver::SharedEiOfStory(hs::ICommand& command)
{
    if (!IsSystemDocument())
        return;
    const hs::InterfacePtr<hs::IUIDData> named(&command, hs::IID_IUIDDATA);
    const hs::UIDRef story = named ? named->GetRef() : hs::UIDRef();
    if (story.IsNull())
        return;
    std::vector<KelPageItem> frames = StoryFramesOf(story);
    if (frames.size() < 2)
        return;
    std::int32_t storedEiId = 0;
    std::int32_t eiType = 0;
    // The first frame in thread order that has an EI passes its stored id and type to the frames
    // after it; frames before it stay unchanged. With frames A, B and C where only B has an EI, C
    // receives B's and A stays without one. If the stored id is 0, the search goes on with the
    // next frame.
    for (KelPageItem& frame : frames) {
        if (storedEiId != 0) {
            frame.SetEiType(eiType);
            frame.SetEiId(storedEiId);
        } else if (frame.GetEiId() != 0) {
            storedEiId = frame.GetStoredEiId();
            eiType = frame.GetEiType();
        }
    }
}

// A link the system updates while it places an image (a frame placed from its server binary) keeps
// the frame's binary id: the frame still shows that binary.
void KelDocObserver::ResetLinkedFrames(const hs::UIDList& links)
{
    if (const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils()); utils && utils->IsPlacingImage())
        return;
    for (hs::int32 i = 0; i < links.Length(); ++i) {
        const hs::InterfacePtr<hs::ILink> link(links.GetRef(i), hs::IID_ILINK);
        if (!link)
            continue;
        // The link names the placed content, and the binary id is kept on the frame around it.
        if (const hs::UIDRef frame = ParentFrameOf(hs::UIDRef(links.GetDataBase(), link->GetObject())); !frame.IsNull())
            KelPageItem(frame).SetBinaryId(0);
    }
}

void KelDocObserver::FrameListStarts(const hs::UIDList& items)
{
    inLockedCommand_ = true;
    // Only the outermost start saves the lock. If a nested start saved it too, it would store the
    // true set here, and the lock would stay on for good. For two nested commands the count runs
    // 1, 2, 1, 0, and the saved value returns at 0. While the lock is on, KelDatabaseObserver
    // queues no frames.
    if (lockNesting_ == 0)
        if (const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils()); utils) {
            savedLock_ = utils->IsDBObserverLocked();
            utils->SetDBObserverLocked(true);
        }
    // Raised before the early returns below, so that the matching end finds the count it needs in
    // documents without an id as well.
    ++lockNesting_;
    if (!IsSystemDocument())
        return;
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!tagUtils)
        return;
    for (hs::int32 i = 0; i < items.Length(); ++i) {
        const KelPageItem item(items.GetRef(i));
        std::vector<KelPageItem> thread;
        item.GetThreadFrames(thread);
        // Only a frame that is not threaded with others has its story content updated here.
        if (thread.size() <= 1)
            tagUtils->UpdateStoryContent(item.GetUIDRef());
        if (!CanModifyFrame(item.GetUIDRef(), true))
            tagUtils->NotifyItemChanged(item.GetUIDRef());
    }
}

void KelDocObserver::FrameListEnds()
{
    inLockedCommand_ = false;
    if (lockNesting_ == 0)
        return; // attached while the command ran: its start was not seen
    // Puts back the value found at the outermost start instead of plain false, so a lock that was
    // already on before the command stays on.
    if (--lockNesting_ == 0)
        if (const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils()); utils)
            utils->SetDBObserverLocked(savedLock_);
}

void KelDocObserver::ResetParentBinaryIds(const hs::UIDList& items)
{
    // Changes of parent made inside a frame list command, or while the model places an image, do
    // not mean that the frame shows other content, so the ids stay.
    if (inLockedCommand_)
        return;
    if (const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils()); utils && utils->IsPlacingImage())
        return;
    // The items are the contents; the id to reset belongs to their parent.
    for (hs::int32 i = 0; i < items.Length(); ++i)
        if (const hs::UIDRef parent = ParentFrameOf(items.GetRef(i)); !parent.IsNull())
            KelPageItem(parent).SetBinaryId(0);
}

bool KelDocObserver::IsSystemDocument() const
{
    // A document id other than 0 marks the documents whose frames these handlers maintain.
    return KelDocument(hs::GetUIDRef(this)).GetDocumentId() != 0;
}
