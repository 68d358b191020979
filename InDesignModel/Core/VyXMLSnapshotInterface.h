#pragma once
// The model plug-in's undoable list of content updates on stories (IVyXMLSnapshotInterface).

#include "InDesignModel/ContentManager/PendingUpdate.h"
#include "InDesignModel/Interfaces/IVyXMLSnapshotInterface.h"
#include "host/base/HostIDs.h"
#include "host/framework/CPMUnknown.h"

#include <set>
#include <vector>

class VyXMLUpdateSink;

namespace hs {
class IPMStream;
}

/**
    Keeps the committed snapshots of a story (one ordered set of updates per change, oldest
    first), the updates pending since the last commit, the current index (how many snapshots
    belong to the story's present state) and the applied index (the current index when the
    content was last brought in step). The host's undo snapshot holds the current index only, so
    undo and redo move it and ApplyIndexChange then queues the snapshots between the two indexes
    to the update sink. Not persistent. Main thread only.
*/
class VyXMLSnapshotInterface final : public hs::CPMUnknown<IVyXMLSnapshotInterface>
{
public:
    explicit VyXMLSnapshotInterface(hs::IPMUnknown* boss) : CPMUnknown(boss) {}

    /** Does nothing with nothing pending; otherwise PreDirty, drops the snapshots at or above the
        current index, appends the pending set and makes the current index the snapshot count. */
    void Commit() override;
    void SetPending(const VyXMLSnapshotEntry& entry) override;
    /** Queues, in list and set order, the snapshots between the applied and the current index,
        whichever is lower first; then the applied index becomes the current one. */
    void ApplyIndexChange() override;
    /** Forgets the history, commits what is pending as the first snapshot and applies it. */
    void Reset() override;

    /** The undo snapshot function registered with the implementation: the current index. */
    void SnapshotReadWrite(hs::IPMStream* stream, hs::ImplementationID id);

    /** The receiver of every instance's queued updates; null (the default) drops them. The sink is
        not owned and must outlive its use. */
    static void SetUpdateSink(VyXMLUpdateSink* sink);
    static VyXMLUpdateSink* GetUpdateSink();

    hs::int32 GetCurrentIndex() const { return currentIndex_; }
    hs::int32 GetAppliedIndex() const { return appliedIndex_; }
    std::size_t GetSnapshotCount() const { return snapshots_.size(); }

private:
    std::vector<std::set<PendingUpdate>> snapshots_;
    std::set<PendingUpdate> pending_;
    hs::int32 currentIndex_ = 0;
    hs::int32 appliedIndex_ = 0;
};
