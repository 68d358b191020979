#pragma once
// The process-wide collector of the frame work that observers and script providers queue while
// host commands run, done once the document is stable.

#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

#include <map>
#include <utility>
#include <vector>

class NewEiFromLibraryCmdData;

/**
    Queues, filled while host commands run and emptied by ProcessPending: the text frame just
    threaded behind another (its EI data is brought in step with the frame before it), frames
    whose tagged content is placed again (in arrival order, duplicates kept), image frames that
    receive a binary id, and frames whose document's EI records are updated from them.

    It also keeps the frames placed for the source EI of a new-EI-from-library placement until the
    document observer takes them, one list per document and source EI (the same library element
    placed in two documents makes two EIs, one in each), and the place mode: the target EI for
    placing an element into an existing EI (-1 boxes of several EIs selected, 0 no target).
    ProcessPending touches neither.

    Each list holds frames of one database: the first frame makes the list, later frames of the
    key append their UID; under a binary id the frames of each document get a list of their own.
    Main thread only, no lock; only the instance's creation is thread-safe. Not copyable.
*/
class ZelDPlaceProcessor
{
public:
    static ZelDPlaceProcessor& GetInstance();

    ZelDPlaceProcessor() = default;
    virtual ~ZelDPlaceProcessor() = default;
    ZelDPlaceProcessor(const ZelDPlaceProcessor&) = delete;
    ZelDPlaceProcessor& operator=(const ZelDPlaceProcessor&) = delete;

    /** Replaces the recorded linked frame. */
    void SetLinkedFrame(const hs::UIDRef& frame) { linkedFrame_ = frame; }
    void QueueTaggedFrame(const hs::UIDRef& frame) { taggedFrames_.push_back(frame); }
    void QueueBinaryIdFrame(const hs::UIDRef& frame, int binaryId);
    /** True when the frame made the entry of the id in its document (the first frame for it there). */
    bool AddPlacedFrame(const hs::UIDRef& frame, int sourceEiId);
    /** Queued under its document: database and root UID. */
    void QueueEiRecordFrame(const hs::UIDRef& frame);
    /** The frames placed in the document for the id; the one empty list when there is no entry. */
    const hs::UIDList& GetPlacedFrames(const hs::UIDRef& document, int sourceEiId) const;
    void RemovePlacedFrames(const hs::UIDRef& document, int sourceEiId)
    {
        placedFrames_.erase(PlacedKey(sourceEiId, document.GetDataBase()));
    }
    void SetMode(int mode) { mode_ = mode; }
    int GetMode() const { return mode_; }

    /** Creates an EI from the frames and the frames held in the tables of their stories; the new
        EI's id, 0 when it could not be made. */
    int CreateEiFromPlacedFrames(int sourceEiId, const hs::UIDList& frames, int value);
    /** Copies the source EI's content into the data's result EI, bound to the data's frames, and
        gives the data the result's content and the node ids of the copied top-level nodes. */
    void CopyEiContent(NewEiFromLibraryCmdData& data);

    /** True while any queue holds work for ProcessPending. */
    bool HasPending() const;
    /** Does the queued work and empties the queues. Never throws: a failing step is logged at
        ERROR, its queue emptied all the same, and the next step runs. */
    void ProcessPending() noexcept;

private:
    // A document by its root UID, then its database (two documents share root UIDs).
    using DocumentKey = std::pair<hs::UID, hs::IDataBase*>;
    // A source EI id in one document (its database): a UID only means a frame within its own.
    using PlacedKey = std::pair<int, hs::IDataBase*>;

    static void ProcessLinkedFrame(const hs::UIDRef& linkedFrame);
    static void ProcessTaggedFrames(const std::vector<hs::UIDRef>& frames);
    static void ProcessBinaryIdFrames(const std::map<int, std::vector<hs::UIDList>>& frameLists);
    static void ProcessEiRecordFrames(const std::map<DocumentKey, hs::UIDList>& frameLists);

    hs::UIDRef linkedFrame_;
    std::vector<hs::UIDRef> taggedFrames_;
    std::map<PlacedKey, hs::UIDList> placedFrames_;
    const hs::UIDList emptyList_{};
    int mode_ = 0;
    // Under each binary id, one list per database in order of arrival.
    std::map<int, std::vector<hs::UIDList>> binaryIdFrames_;
    std::map<DocumentKey, hs::UIDList> eiRecordFrames_;
};
