/*
 * Collects frame work while host commands run and does it later in one pass. The queueing methods
 * sort frames into lists by key and database, because a list stores bare UIDs beside one database.
 * ProcessPending then takes the queues one after another and hands each to its static step, so the
 * steps work on local copies and not on the members. The lists of placed frames lie outside that
 * pass: they are filled, read and removed by source EI and document. CreateEiFromPlacedFrames and
 * CopyEiContent do their work at once when called and use no queue.
 */
#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"

#include "common/VyModuleState.h"

#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"
#include "InDesignModel/ContentManager/ZelEdtStoryObserver.h"
#include "InDesignModel/ContentManager/ZelEiFrameOperations.h"
#include "InDesignModel/Interfaces/IVyXMLSnapshotInterface.h"
#include "InDesignModel/Interfaces/IZelEIContentManager.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "common/VyLogger.h"
#include "commonclient/Content/KelXMLContent.h"
#include "commonclient/Content/NewEiFromLibraryCmdData.h"
#include "commonZi/KelDocument.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiItemTraversal.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/database/IDataBase.h"
#include "host/layout/IHierarchy.h"
#include "host/notify/IObserver.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/ITextFrameColumn.h"
#include "host/text/ITextModel.h"
#include "host/text/RangeData.h"
#include "host/text/TextRange.h"
#include "session/detail/SessionWorkspace.h"

#include <exception>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The first frame makes the list (of its database), later ones append their UID; true for the first.
bool AddToFrameList(hs::UIDList& list, const hs::UIDRef& frame)
{
    // A default-made list has neither database nor UIDs, and that state marks the first frame.
    // From then on only the UID is stored, so the caller must pick a list that belongs to the
    // frame's database.
    if (list.GetDataBase() == nullptr && list.IsEmpty()) {
        list = hs::UIDList(frame);
        return true;
    }
    list.Append(frame.GetUID());
    return false;
}

hs::UIDRef DocumentOfFrames(const hs::UIDList& frames)
{
    // An empty list has no database to ask for a root, so the result is then a null reference.
    hs::IDataBase* database = frames.GetDataBase();
    return database != nullptr ? hs::UIDRef(database, database->GetRootUID()) : hs::UIDRef();
}

// The graphic frame that holds the text frame of the thread at the index.
hs::UIDRef ThreadFrameAt(const hs::ITextFrameColumn& textFrame, hs::IDataBase* database, hs::int32 index)
{
    // The thread gives bare UIDs; the caller's database completes them into references.
    const hs::InterfacePtr<hs::IHierarchy> column(hs::UIDRef(database, textFrame.GetFrameListUID(index)),
                                                  hs::IID_IHIERARCHY);
    return GetFrameOfTextColumn(column.get(), 1);
}

// The EI data one frame of a threaded pair gives the other.
struct LinkedEiData
{
    explicit LinkedEiData(const KelPageItem& frame)
        : eiId(frame.GetEiId()), eiType(frame.GetEiType()), storedEiId(frame.GetStoredEiId())
    {
    }
    void GiveTo(KelPageItem& frame) const
    {
        // The stored EI id is what gets written; eiId serves only for the comparisons in
        // ProcessLinkedFrame.
        frame.SetEiType(eiType);
        frame.SetEiId(storedEiId);
    }

    std::int32_t eiId;
    std::int32_t eiType;
    std::int32_t storedEiId;
};

// Runs one step of the pending work; a failure is logged and the work goes on.
template <class Step>
void RunLoggedStep(const char* name, Step&& step) noexcept
{
    // This function is noexcept, so an exception escaping it would end the process. The second
    // handler takes whatever does not derive from std::exception.
    try {
        step();
    } catch (const std::exception& error) {
        VyLogger::LogErrorString(std::string("place processor: ") + name + " failed: {}", error.what());
    } catch (...) {
        VyLogger::LogErrorString(std::string("place processor: ") + name + " failed: {}", "unknown exception");
    }
}

} // namespace

ZelDPlaceProcessor& ZelDPlaceProcessor::GetInstance()
{
    static VyModuleInstance<ZelDPlaceProcessor> instance([] { return new ZelDPlaceProcessor(); });
    return instance.Get();
}

void ZelDPlaceProcessor::QueueBinaryIdFrame(const hs::UIDRef& frame, int binaryId)
{
    // One list per document under the id: a UID only means a frame within its own database.
    std::vector<hs::UIDList>& lists = binaryIdFrames_[binaryId];
    // With id 7, frames A1, B1, A2 from documents A and B give two lists, A1 A2 and B1. Appending
    // A2 to B's list would make its UID mean some other object of B.
    for (hs::UIDList& list : lists) {
        if (list.GetDataBase() == frame.GetDataBase()) {
            AddToFrameList(list, frame);
            return;
        }
    }
    lists.emplace_back(frame);
}

bool ZelDPlaceProcessor::AddPlacedFrame(const hs::UIDRef& frame, int sourceEiId)
{
    // The subscript makes a default list for a new key, which AddToFrameList sees as a first
    // frame. For id 5 the first frame of a document gives true and the second false; a frame of
    // another document gives true again, as it does after RemovePlacedFrames.
    return AddToFrameList(placedFrames_[PlacedKey(sourceEiId, frame.GetDataBase())], frame);
}

void ZelDPlaceProcessor::QueueEiRecordFrame(const hs::UIDRef& frame)
{
    hs::IDataBase* database = frame.GetDataBase();
    // Without a database there is no root UID to build the key from, so the frame is dropped.
    if (database == nullptr)
        return;
    AddToFrameList(eiRecordFrames_[DocumentKey(database->GetRootUID(), database)], frame);
}

const hs::UIDList& ZelDPlaceProcessor::GetPlacedFrames(const hs::UIDRef& document, int sourceEiId) const
{
    // A lookup must not create an entry, hence find and not the subscript. The returned reference
    // to an entry ends with RemovePlacedFrames for the same key; adding other keys leaves it
    // valid.
    const auto found = placedFrames_.find(PlacedKey(sourceEiId, document.GetDataBase()));
    return found != placedFrames_.end() ? found->second : emptyList_;
}

int ZelDPlaceProcessor::CreateEiFromPlacedFrames(int sourceEiId, const hs::UIDList& frames, int value)
{
    hs::UIDList all = frames;
    // The loop runs over the frames passed in, not over the growing list, so frames found in
    // tables are not searched in their turn.
    for (hs::int32 i = 0; i < frames.Length(); ++i) {
        const hs::UIDRef story = GetFrameStoryRef(frames.GetRef(i));
        if (story.IsNull())
            continue;
        hs::UIDList tableFrames(story.GetDataBase());
        CollectStoryFrames(story, tableFrames, 1, 1, 1, 1);
        // Two frames of one thread share a story and would bring in the same table frames twice;
        // the test keeps each UID from being added again.
        for (const hs::UID uid : tableFrames.GetUIDs())
            if (!all.Contains(uid))
                all.Append(uid);
    }
    return CreateEiFromFrames(DocumentOfFrames(frames), all, 0, sourceEiId, value);
}

void ZelDPlaceProcessor::CopyEiContent(NewEiFromLibraryCmdData& data)
{
    const ZelDBObserverLocker lock;
    const hs::InterfacePtr<IZelEIContentManager> manager(QuerySessionWorkspaceInterface<IZelEIContentManager>());
    if (!manager)
        return;
    std::set<hs::int32> nodeIds;
    // The content is duplicated first, because the lines below read the result EI that this call
    // fills. The set leaves the node ids unique and in ascending order.
    manager->DuplicateEiContent(data.GetEiId(), data.GetResultEiId(), data.GetItems(), nodeIds);
    // SetContent reads the object before Release gives up the reference. With no content the data
    // keeps what it had, but still receives the node ids.
    if (KelXMLContent* content = manager->GetEiContent(data.GetResultEiId())) {
        data.SetContent(*content);
        content->Release();
    }
    data.SetNodeIds(nodeIds);
}

// Each step takes its queue first: what the work queues meanwhile waits for the next pass, and a
// failing step leaves its queue empty all the same.
bool ZelDPlaceProcessor::HasPending() const
{
    return linkedFrame_ != hs::kInvalidUIDRef || !taggedFrames_.empty() || !binaryIdFrames_.empty() ||
           !eiRecordFrames_.empty();
}

void ZelDPlaceProcessor::ProcessPending() noexcept
{
    if (!HasPending())
        return;
    // Each queue is taken just before its own step, not all at the start. A binary id queued by
    // the tagged-frames step is therefore done in this same pass, while a tagged frame queued
    // there stays for the next.
    const hs::UIDRef linkedFrame = std::exchange(linkedFrame_, hs::kInvalidUIDRef);
    RunLoggedStep("linked frame", [&linkedFrame] { ProcessLinkedFrame(linkedFrame); });
    const std::vector<hs::UIDRef> taggedFrames = std::exchange(taggedFrames_, {});
    RunLoggedStep("tagged frames", [&taggedFrames] { ProcessTaggedFrames(taggedFrames); });
    const std::map<int, std::vector<hs::UIDList>> binaryIdFrames = std::exchange(binaryIdFrames_, {});
    RunLoggedStep("binary ids", [&binaryIdFrames] { ProcessBinaryIdFrames(binaryIdFrames); });
    const std::map<DocumentKey, hs::UIDList> eiRecordFrames = std::exchange(eiRecordFrames_, {});
    RunLoggedStep("EI records", [&eiRecordFrames] { ProcessEiRecordFrames(eiRecordFrames); });
}

// C is the graphic frame holding the linked text frame, P the one holding the frame before it in
// the thread; the EI data goes from the frame of an EI above type 1 to the other, unless both
// belong to different such EIs, which the user is told instead.
void ZelDPlaceProcessor::ProcessLinkedFrame(const hs::UIDRef& linkedFrame)
{
    if (linkedFrame == hs::kInvalidUIDRef)
        return;
    const hs::InterfacePtr<hs::ITextFrameColumn> textFrame(linkedFrame, hs::IID_ITEXTFRAMECOLUMN);
    if (!textFrame)
        return;
    hs::UIDRef current;
    GetColumnFrame(current, textFrame.get(), 1);
    if (current == hs::kInvalidUIDRef)
        return;
    hs::IDataBase* database = linkedFrame.GetDataBase();
    hs::UIDRef previous;
    const hs::int32 count = textFrame->GetFrameListCount();
    // Finds the current frame's place in the thread. For F0, F1, F2 with F2 current, the match at
    // 2 gives F1; with F0 current, the match at 0 leaves the previous frame null and nothing is
    // done.
    for (hs::int32 i = 0; i < count; ++i) {
        if (ThreadFrameAt(*textFrame, database, i) != current)
            continue;
        if (i > 0)
            previous = ThreadFrameAt(*textFrame, database, i - 1);
        break;
    }
    if (previous.IsNull())
        return;

    KelPageItem p(previous);
    KelPageItem c(current);
    const LinkedEiData pData(p);
    const LinkedEiData cData(c);
    // Say P has EI 10 of type 2. C with EI 12 of type 1, or with EI 10 of type 3, takes P's data;
    // C with EI 12 of type 3 is the conflict, and neither frame is changed.
    if (pData.eiId != 0 && cData.eiId != 0 && pData.eiType > 1) {
        if (cData.eiType <= 1 || pData.eiId == cData.eiId) {
            pData.GiveTo(c);
            return;
        }
        // The flag is set before the host action is started, so it is already true when that
        // begins.
        if (const hs::InterfacePtr<IZelModelUtils> utils(QuerySessionModelUtils()); utils)
            utils->SetLinkDifferentEisAttempted(true);
        ZiDocument(c.GetDocumentUIDRef()).RunHostAction4122(1);
        return;
    }
    if (pData.eiId != 0 && cData.eiId == 0 && pData.eiType > 1) {
        pData.GiveTo(c);
        return;
    }
    // Reached when P has no EI or one of type 1 or less. With P of type 1 and C of type 2, P takes
    // C's data; if neither is above type 1, both stay as they are.
    if (cData.eiId != 0 && cData.eiType > 1)
        cData.GiveTo(p);
}

void ZelDPlaceProcessor::ProcessTaggedFrames(const std::vector<hs::UIDRef>& frames)
{
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    for (const hs::UIDRef& frame : frames) {
        const KelPageItem item(frame);
        // Node 0 means there is no tagged content to place. The story is looked up only
        // afterwards, so the steps below work on the text as it is after placing.
        if (const std::int32_t node = item.GetTagIndex(); node != 0 && tagUtils)
            tagUtils->PlaceContentNode(item.GetTagObjectType(), item.GetTagObjectId(), node, frame,
                                       hs::RangeData(0, 1));
        const hs::UIDRef story = GetFrameStoryRef(frame);
        const hs::InterfacePtr<hs::ITextModel> model(story, hs::IID_ITEXTMODEL);
        // A frame without a text story, such as one holding an image, is finished here.
        if (!model)
            continue;
        if (const hs::InterfacePtr<hs::IObserver> observer(story, ZelEdtStoryObserver::kObserverIID); observer)
            observer->AutoAttach();
        // The length is read after the content was placed, so the range covers the new text as
        // well.
        VyKelTextUpdateManager::GetInstance().MarkRangeChanged(hs::TextRange(story, 0, model->TotalLength()));
        if (const hs::InterfacePtr<IVyXMLSnapshotInterface> snapshot(story, IVyXMLSnapshotInterface::kDefaultIID);
            snapshot)
            snapshot->Reset();
    }
}

void ZelDPlaceProcessor::ProcessBinaryIdFrames(const std::map<int, std::vector<hs::UIDList>>& frameLists)
{
    // The map goes through the ids in ascending order, whatever the order of queueing: a frame
    // queued under both 8 and 3 is set to 3 first and ends with 8.
    for (const auto& [binaryId, lists] : frameLists)
        for (const hs::UIDList& frames : lists)
            for (hs::int32 i = 0; i < frames.Length(); ++i)
                KelPageItem(frames.GetRef(i)).SetBinaryId(binaryId);
}

void ZelDPlaceProcessor::ProcessEiRecordFrames(const std::map<DocumentKey, hs::UIDList>& frameLists)
{
    for (const auto& [key, frames] : frameLists) {
        // The key holds the root UID first and the database second, the reverse of what a UIDRef
        // takes.
        KelDocument document(hs::UIDRef(key.second, key.first));
        std::vector<KelPageItem> items;
        for (hs::int32 i = 0; i < frames.Length(); ++i)
            items.emplace_back(frames.GetRef(i));
        // One call per document receives all its queued frames together.
        document.UpdateEisFromFrameList(items);
    }
}
