#pragma once
// The process-wide queue of content nodes to rewrite after tagged text was edited, and the state
// the text-edit hooks carry from a pre-process to its post-process.

#include "InDesignModel/ContentManager/PendingUpdate.h"
#include "InDesignModel/ContentManager/ReplacedRun.h"
#include "InDesignModel/Core/VyXMLUpdateSink.h"
#include "host/base/UIDRef.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/RangeData.h"
#include "host/text/TextRange.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

class IVyKelDataTagTextAttr;
class IZelTagUtils;

namespace hs {
class ITextModel;
}

/**
    Edits of tagged text are recorded on the story's content snapshots (MarkRangeChanged), committed
    and replayed by the story observer, queued here (QueueUpdate, also as the snapshots' update
    sink) and written into the content XML in one batch once the queue has been quiet for 501 ms
    (FlushIfIdle) or at once (FlushNow): every queued node is written again from its run's text,
    and a node whose run is gone is cleared. Entries of a document closed since they were queued
    are dropped unwritten when the flush starts.

    One instance, created on first use (it then becomes the snapshots' update sink) and living to
    the end of the process. The mutex (not recursive) guards the queue and the replaced runs in
    QueueUpdate, RecordReplacedRuns and Flush; nothing a flush calls may queue an update (a debug
    build asserts it). FlushIfIdle and FlushNow never throw: a failing entry is logged and dropped.
    The other members are used without the lock. Main thread only.
*/
class VyKelTextUpdateManager final : public VyXMLUpdateSink
{
public:
    /** Nanoseconds of a monotonic clock. */
    using Clock = std::function<std::int64_t()>;

    /** Updates wait this long after the last one before FlushIfIdle writes them. */
    static constexpr std::int64_t kQuietNanoseconds = 501'000'000;

    static VyKelTextUpdateManager& GetInstance();
    ~VyKelTextUpdateManager() override;

    VyKelTextUpdateManager(const VyKelTextUpdateManager&) = delete;
    VyKelTextUpdateManager& operator=(const VyKelTextUpdateManager&) = delete;

    /** A pending record on the story's snapshots for every tagged run of the range; runs of a
        story without snapshots are skipped. Takes no lock. */
    void MarkRangeChanged(const hs::TextRange& range);
    /** Replaces an equal queued entry by the update stamped with its document's undo step count. */
    void QueueUpdate(const PendingUpdate& update) override;
    /** Writes every queued update under the progress bar "Updating XML..." (none when nothing is
        queued). */
    void Flush();
    /** Flush when the last update was queued at least 501 ms ago. */
    void FlushIfIdle();
    void FlushNow();

    /** Appends a record per tagged run of the range, in text order. */
    void RecordReplacedRuns(const hs::TextRange& range);
    /** Consumes, from the end, the records of the replacement that started at start; newEnd and
        oldEnd are its end after and before, shift the growth of the replacements after it. True
        when a run reached outside the replaced text (its tag is then saved at shift + start). */
    bool ProcessReplacedRuns(hs::ITextModel* model, hs::int32 newEnd, hs::int32 oldEnd, hs::int32 shift,
                             hs::int32 start);
    void ClearReplacedRuns();

    /** Keeps a reference to the tag (null clears it) with the story and position. */
    void SaveTag(IVyKelDataTagTextAttr* tag, const hs::UIDRef& story, hs::int32 position);
    /** The saved tag without a reference added (null when none), its story and position. */
    IVyKelDataTagTextAttr* GetSavedTag(hs::UIDRef& story, hs::int32& position) const;
    void ClearSavedTag();

    void SetHeadRange(const hs::RangeData& range) { head_ = range; }
    hs::RangeData GetHeadRange() const { return head_; }
    void SetTailRange(const hs::RangeData& range) { tail_ = range; }
    hs::RangeData GetTailRange() const { return tail_; }
    void BeginDelete() { ++deleteDepth_; }
    /** Never below 0. */
    void EndDelete();
    int GetDeleteDepth() const { return deleteDepth_; }

    /** Forgets the queue, the replaced runs, the saved tag, head and tail and the depth: for a host
        that goes away while the process lives on (tests). */
    void Reset();
    /** Clears the node in the content of the story's document (the tag utilities' own operation
        records that document; other tag utilities clear it in the front document). Of nodes that
        share the id, only those at the places the test accepts (every one without a test; the
        tag utilities' own operation only). */
    static void ClearNode(IZelTagUtils& tagUtils, const hs::UIDRef& story, hs::int32 objectType, hs::int32 objectId,
                          hs::int32 nodeId, const std::function<bool(int)>& clearsPlace = {});

    /** The clock the 501 ms rule reads; an empty one restores the steady clock. */
    void SetClock(Clock clock);
    std::size_t GetPendingCount() const;
    /** The queued entries in queue order (a copy). */
    std::vector<PendingUpdate> GetPending() const;
    std::size_t GetReplacedRunCount() const;

private:
    VyKelTextUpdateManager();

    std::int64_t Now() const;
    // Forgets the entries whose document is no longer open (its database is gone); the lock is held.
    void DropClosedDocuments();
    // Writes the entries of the first queued entry's story; the lock is held.
    void FlushStory(IZelTagUtils* tagUtils, const std::function<void()>& advance);

    mutable std::mutex lock_;
    std::int64_t lastChange_ = 0;
    std::set<PendingUpdate> pending_;
    std::vector<ReplacedRun> replacedRuns_;
    hs::InterfacePtr<IVyKelDataTagTextAttr> savedTag_;
    hs::UIDRef savedStory_;
    hs::int32 savedPosition_ = 0;
    hs::RangeData head_;
    hs::RangeData tail_;
    int deleteDepth_ = 0;
    Clock clock_;
    bool flushing_ = false;
};
