/*
 * Keeps the content XML in step with edited story text through a sorted set of pending updates.
 * MarkRangeChanged puts records on a story's snapshots, and QueueUpdate takes updates into the set
 * and notes the time. A flush then empties the set story by story, writing the nodes whose runs it
 * still finds and clearing the others. Replacements take a second path: RecordReplacedRuns has to
 * run before the text changes and ProcessReplacedRuns after it, which marks surviving text as
 * changed or clears the node directly.
 */
#include "InDesignModel/ContentManager/VyKelTextUpdateManager.h"

#include "common/VyModuleState.h"

#include "InDesignModel/ContentManager/ZelTagUtils.h"
#include "InDesignModel/Core/VyXMLSnapshotInterface.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Interfaces/IVyKelDataTagTextAttr.h"
#include "InDesignModel/Interfaces/IVyXMLSnapshotInterface.h"
#include "InDesignModel/Interfaces/IZelTagUtils.h"
#include "commonZi/CVyKelTagIterator.h"
#include "commonZi/ZiDocument.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/database/IDataBase.h"
#include "host/objects/ObjectModel.h"
#include "host/progress/TaskProgressBar.h"
#include "host/text/ITextModel.h"
#include "session/ZelLoginData.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace {

// Not translated: the progress bar shows it as it is.
constexpr const char* kFlushTitle = "Updating XML...";

hs::UID RootUID(const hs::UIDRef& ref)
{
    return ref.GetDataBase() != nullptr ? ref.GetDataBase()->GetRootUID() : hs::kInvalidUID;
}

// The place among the nodes sharing its id that the run's tag names (value 4), 0 without a tag
// of that node.
hs::int32 PlaceOf(IVyKelDataTagTextAttr* tag, hs::int32 nodeId)
{
    return tag != nullptr && tag->GetValue1() == nodeId ? tag->GetValue4() : 0;
}

// The pending record of a tagged run of the story.
PendingUpdate RecordOf(const CVyKelTagIterator& run, const hs::UIDRef& story)
{
    PendingUpdate update;
    update.objectType = run.GetContentType();
    update.objectId = run.GetContentId();
    update.nodeId = run.GetNode();
    update.documentUID = static_cast<int>(RootUID(story));
    update.storyUID = static_cast<int>(story.GetUID());
    // The undo step count stays 0 here. The ordering ignores it, so this record still finds its
    // stamped equal in the queue.
    update.story = story;
    update.place = PlaceOf(run.GetTag().get(), update.nodeId);
    return update;
}

// Clears flushing when the flush ends, however it ends.
class FlushingFlag
{
public:
    explicit FlushingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlushingFlag() { flag_ = false; }
    FlushingFlag(const FlushingFlag&) = delete;
    FlushingFlag& operator=(const FlushingFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

VyKelTextUpdateManager& VyKelTextUpdateManager::GetInstance()
{
    static VyModuleInstance<VyKelTextUpdateManager> instance([] { return new VyKelTextUpdateManager(); });
    return instance.Get();
}

VyKelTextUpdateManager::VyKelTextUpdateManager()
{
    VyXMLSnapshotInterface::SetUpdateSink(this);
}

VyKelTextUpdateManager::~VyKelTextUpdateManager()
{
    // Takes back only its own registration; a sink that someone else has set since then stays.
    if (VyXMLSnapshotInterface::GetUpdateSink() == this)
        VyXMLSnapshotInterface::SetUpdateSink(nullptr);
    // The host is gone when the process ends: the held tags are abandoned, not released.
    (void)savedTag_.forget();
    for (ReplacedRun& run : replacedRuns_)
        (void)run.tag.forget();
}

std::int64_t VyKelTextUpdateManager::Now() const
{
    if (clock_)
        return clock_();
    // A steady clock does not jump when the system time is changed, so the measured quiet time
    // stays right.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void VyKelTextUpdateManager::SetClock(Clock clock)
{
    clock_ = std::move(clock);
}

void VyKelTextUpdateManager::ClearNode(IZelTagUtils& tagUtils, const hs::UIDRef& story, hs::int32 objectType,
                                       hs::int32 objectId, hs::int32 nodeId,
                                       const std::function<bool(int)>& clearsPlace)
{
    if (auto* own = dynamic_cast<ZelTagUtils*>(&tagUtils)) {
        own->UpdateContentInDocument(hs::UIDRef(story.GetDataBase(), RootUID(story)), objectType, objectId, nodeId,
                                     clearsPlace);
        return;
    }
    tagUtils.UpdateContent(objectType, objectId, nodeId);
}

void VyKelTextUpdateManager::MarkRangeChanged(const hs::TextRange& range)
{
    const hs::InterfacePtr<IVyXMLSnapshotInterface> snapshots(range.GetTextModel(),
                                                              IVyXMLSnapshotInterface::kDefaultIID);
    if (!snapshots)
        return;
    CVyKelTagIterator runs(range);
    while (runs.Next())
        snapshots->SetPending(RecordOf(runs, range.GetTextModel()));
}

void VyKelTextUpdateManager::QueueUpdate(const PendingUpdate& update)
{
    // Tested before the lock is taken: a flush holds the same non-recursive mutex, so a call from
    // inside one would not get past the lock to reach a later test.
    assert(!flushing_ && "nothing a flush calls may queue an update");
    const std::lock_guard<std::mutex> guard(lock_);
    // A set's insert leaves an equal element untouched, so the old one has to go first. An update
    // queued at undo step 4 and again at step 7 then leaves one entry stamped 7.
    pending_.erase(update);
    PendingUpdate stamped = update;
    stamped.undoStepCount = GetUndoStepCount(update.story.GetDataBase());
    pending_.insert(stamped);
    // Restarts the wait for the whole queue, not just this entry: updates at 0 ms and 400 ms both
    // become due at 901 ms.
    lastChange_ = Now();
}

void VyKelTextUpdateManager::Flush()
{
    const std::lock_guard<std::mutex> guard(lock_);
    // Done before the empty test and the progress bar, so a queue holding only closed documents
    // shows no bar, and the bar's total counts just the entries that will be handled.
    DropClosedDocuments();
    if (pending_.empty())
        return;
    const FlushingFlag flushing(flushing_);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    hs::PMString title(kFlushTitle);
    title.SetTranslatable(hs::kFalse);
    hs::TaskProgressBar progress(title, static_cast<hs::int32>(pending_.size()));
    const auto advance = [&progress] { progress.DoTask(hs::PMString()); };
    // FlushStory removes every entry of the first entry's story, whether its writes succeed or
    // not, so each pass shrinks the set and the loop ends.
    while (!pending_.empty())
        FlushStory(tagUtils.get(), advance);
}

void VyKelTextUpdateManager::DropClosedDocuments()
{
    if (pending_.empty())
        return;
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    // Compares database pointers without calling through them, because the database of a closed
    // document is gone.
    std::erase_if(pending_, [&open](const PendingUpdate& entry) {
        return std::none_of(open.begin(), open.end(), [&entry](const ZiDocument& document) {
            return document.GetUIDRef().GetDataBase() == entry.story.GetDataBase();
        });
    });
}

void VyKelTextUpdateManager::FlushStory(IZelTagUtils* tagUtils, const std::function<void()>& advance)
{
    // A copy, because the entry itself is erased below while sameStory and the later lookups still
    // need its values.
    const PendingUpdate first = *pending_.begin();
    const auto sameStory = [&first](const PendingUpdate& entry) {
        return entry.documentUID == first.documentUID && entry.storyUID == first.storyUID;
    };
    // When the story no longer gives a text model, the run loop is skipped and its entries all go
    // to the clearing loop.
    const hs::InterfacePtr<hs::ITextModel> model(first.story, hs::IID_ITEXTMODEL);
    if (model && tagUtils != nullptr) {
        CVyKelTagIterator runs(hs::TextRange(first.story, 0, model->GetPrimaryStoryThreadSpan()));
        while (runs.Next()) {
            // Runs without an entry are passed over. Once an entry is written it is gone from the
            // set, so a later run with an equal key is not written again.
            const auto entry = pending_.find(RecordOf(runs, first.story));
            if (entry == pending_.end() || !sameStory(*entry))
                continue;
            // Copied and erased before the write, so an entry whose write fails is dropped, not
            // retried. Each write has its own guard, which lets the remaining entries go on.
            const PendingUpdate update = *entry;
            pending_.erase(entry);
            GuardEntryPoint("text update: writing a content node", [&] {
                tagUtils->PlaceContentNode(update.objectType, update.objectId, update.nodeId, update.story,
                                           runs.GetRange());
            });
            advance();
        }
    }
    // What is left of the story names runs that are gone: their nodes are cleared.
    for (auto entry = pending_.begin(); entry != pending_.end();) {
        if (!sameStory(*entry)) {
            ++entry;
            continue;
        }
        const PendingUpdate update = *entry;
        // Erasing invalidates the iterator, so the loop continues from the one that erase returns.
        entry = pending_.erase(entry);
        // Without tag utilities the entry is still removed, only not cleared; if it stayed, the
        // loop in Flush would not end.
        if (tagUtils != nullptr) {
            // Of nodes sharing the id, the one whose run is gone.
            GuardEntryPoint("text update: clearing a content node", [&] {
                ClearNode(*tagUtils, update.story, update.objectType, update.objectId, update.nodeId,
                          [&update](int place) { return place == update.place; });
            });
        }
        advance();
    }
}

void VyKelTextUpdateManager::FlushIfIdle()
{
    GuardEntryPoint("text update: idle flush", [this] {
        {
            // The lock lives in this inner block because Flush takes the same non-recursive mutex
            // itself. The return below leaves just the lambda.
            const std::lock_guard<std::mutex> guard(lock_);
            if (Now() - lastChange_ < kQuietNanoseconds)
                return;
        }
        Flush();
    });
}

void VyKelTextUpdateManager::FlushNow()
{
    GuardEntryPoint("text update: flush", [this] { Flush(); });
}

void VyKelTextUpdateManager::RecordReplacedRuns(const hs::TextRange& range)
{
    const std::lock_guard<std::mutex> guard(lock_);
    const hs::InterfacePtr<hs::ITextModel> model(range.GetTextModel(), hs::IID_ITEXTMODEL);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    if (!model || !tagUtils)
        return;
    CVyKelTagIterator runs(range);
    while (runs.Next()) {
        ReplacedRun record;
        record.objectType = runs.GetContentType();
        record.objectId = runs.GetContentId();
        record.nodeId = runs.GetNode();
        record.tag = runs.GetTag();
        record.run = runs.GetRange();
        record.replaced = range;
        replacedRuns_.push_back(std::move(record));
    }
}

bool VyKelTextUpdateManager::ProcessReplacedRuns(hs::ITextModel* model, hs::int32 newEnd, hs::int32 oldEnd,
                                                 hs::int32 shift, hs::int32 start)
{
    const hs::UIDRef story = hs::GetUIDRef(model);
    const hs::InterfacePtr<IZelTagUtils> tagUtils(QuerySessionTagUtils());
    bool outside = false;
    // The records serve as a stack. With replacements at 10 and 40 recorded in that order, the
    // call for 40 must come first; a call for 10 would find 40 at the back and consume nothing.
    while (!replacedRuns_.empty() && replacedRuns_.back().replaced.Start() == start) {
        // Copied before the pop, so the record's tag keeps a reference while it is used below.
        const ReplacedRun record = replacedRuns_.back();
        replacedRuns_.pop_back();
        const hs::int32 runStart = record.run.Start();
        const hs::int32 runEnd = record.run.End();
        // Run positions are those before the replacement. If 10 to 20 was replaced, a run from 12
        // to 18 lies inside and its node is cleared, while 5 to 25 or 15 to 25 reaches outside.
        if (runStart < start || oldEnd < runEnd) {
            // Moves the run's end by the change in length. With oldEnd 20 and newEnd 14, a run end
            // of 25 becomes 19. A run from 5 to 12 would give 6, so the maximum keeps the end at
            // 14.
            const hs::int32 end = std::max(newEnd, runEnd + newEnd - oldEnd);
            hs::int32 surviving = newEnd;
            // A run that begins at or before the replacement is marked from its own start, so 5 to
            // 25 gives 5 to 19. One that begins inside it keeps only its tail, so 15 to 25 gives
            // 14 to 19.
            if (runStart <= start) {
                surviving = runStart;
                SaveTag(record.tag.get(), story, shift + start);
            }
            // The setting controls the marking alone; the saved tag and the true result do not
            // depend on it.
            if (ZelLoginData::GetInstance().IsXmlUpdateEnabled())
                MarkRangeChanged(hs::TextRange(story, surviving, end));
            outside = true;
        } else if (tagUtils) {
            // The run's own node goes, not the others sharing its id.
            const hs::int32 place = PlaceOf(record.tag.get(), record.nodeId);
            ClearNode(*tagUtils, story, record.objectType, record.objectId, record.nodeId,
                      [place](int other) { return other == place; });
        }
    }
    return outside;
}

void VyKelTextUpdateManager::ClearReplacedRuns()
{
    replacedRuns_.clear();
}

void VyKelTextUpdateManager::SaveTag(IVyKelDataTagTextAttr* tag, const hs::UIDRef& story, hs::int32 position)
{
    // The new reference is added before the old one is given back, so saving the tag that is
    // already held does not let it go in between.
    if (tag != nullptr)
        tag->AddRef();
    savedTag_.reset(tag);
    // Story and position are stored even when the tag is null; ClearSavedTag resets all three.
    savedStory_ = story;
    savedPosition_ = position;
}

IVyKelDataTagTextAttr* VyKelTextUpdateManager::GetSavedTag(hs::UIDRef& story, hs::int32& position) const
{
    story = savedStory_;
    position = savedPosition_;
    return savedTag_.get();
}

void VyKelTextUpdateManager::ClearSavedTag()
{
    savedTag_.reset();
    savedStory_ = hs::UIDRef();
    savedPosition_ = 0;
}

void VyKelTextUpdateManager::Reset()
{
    // ClearSavedTag takes no lock, so it can be called while this one is held. A clock given to
    // SetClock and the registration as update sink both survive the reset.
    const std::lock_guard<std::mutex> guard(lock_);
    pending_.clear();
    replacedRuns_.clear();
    ClearSavedTag();
    head_ = hs::RangeData();
    tail_ = hs::RangeData();
    deleteDepth_ = 0;
    lastChange_ = 0;
}

void VyKelTextUpdateManager::EndDelete()
{
    // An EndDelete without a matching BeginDelete is ignored, so the next BeginDelete still brings
    // the depth to 1.
    if (deleteDepth_ > 0)
        --deleteDepth_;
}

std::size_t VyKelTextUpdateManager::GetPendingCount() const
{
    const std::lock_guard<std::mutex> guard(lock_);
    return pending_.size();
}

std::vector<PendingUpdate> VyKelTextUpdateManager::GetPending() const
{
    const std::lock_guard<std::mutex> guard(lock_);
    // The copy is made under the lock, so the caller can walk it while the queue changes.
    return {pending_.begin(), pending_.end()};
}

std::size_t VyKelTextUpdateManager::GetReplacedRunCount() const
{
    return replacedRuns_.size();
}
