/*
 * Turns moves of a story's current index into queued content updates. SetPending collects entries,
 * Commit makes them a snapshot and advances the index, and ApplyIndexChange hands the snapshots
 * between the two indexes to the one sink that all instances share. After undo or redo restores
 * the index, ApplyIndexChange has to run for the content to follow.
 */
#include "InDesignModel/Core/VyXMLSnapshotInterface.h"

#include "InDesignModel/Core/VyXMLUpdateSink.h"
#include "InDesignModel/Core/ZelEntryPoint.h"
#include "InDesignModel/Core/ZelModelIDs.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/streams/IPMStream.h"

#include <algorithm>

HS_REGISTER_SNAPSHOT_IMPLEMENTATION(VyXMLSnapshotInterface, kVyXMLSnapshotInterfaceImpl,
                                    &VyXMLSnapshotInterface::SnapshotReadWrite);

namespace {

VyXMLUpdateSink* gUpdateSink = nullptr;

} // namespace

void VyXMLSnapshotInterface::SetUpdateSink(VyXMLUpdateSink* sink)
{
    gUpdateSink = sink;
}

VyXMLUpdateSink* VyXMLSnapshotInterface::GetUpdateSink()
{
    return gUpdateSink;
}

void VyXMLSnapshotInterface::Commit()
{
    if (pending_.empty())
        return;
    PreDirty();
    // With 3 snapshots and the index undone to 1, only the first is kept; the new one becomes the
    // second and the index 2.
    const auto kept = static_cast<std::size_t>(std::clamp<hs::int32>(currentIndex_, 0, static_cast<hs::int32>(snapshots_.size())));
    snapshots_.resize(kept);
    snapshots_.push_back(std::move(pending_));
    pending_.clear();
    currentIndex_ = static_cast<hs::int32>(snapshots_.size());
}

void VyXMLSnapshotInterface::SetPending(const VyXMLSnapshotEntry& entry)
{
    // insert would keep an equivalent entry already in the set, so the old one is erased first and
    // the latest wins.
    pending_.erase(entry);
    pending_.insert(entry);
}

void VyXMLSnapshotInterface::ApplyIndexChange()
{
    if (currentIndex_ == appliedIndex_)
        return;
    const hs::int32 count = static_cast<hs::int32>(snapshots_.size());
    // Undo and redo give the same range: applied 3 and current 1 queue snapshots 1 and 2, and so
    // does the reverse.
    const hs::int32 from = std::clamp(std::min(currentIndex_, appliedIndex_), 0, count);
    const hs::int32 to = std::clamp(std::max(currentIndex_, appliedIndex_), 0, count);
    if (VyXMLUpdateSink* sink = gUpdateSink) {
        for (hs::int32 index = from; index < to; ++index)
            for (const PendingUpdate& update : snapshots_[static_cast<std::size_t>(index)])
                sink->QueueUpdate(update);
    }
    appliedIndex_ = currentIndex_;
}

void VyXMLSnapshotInterface::Reset()
{
    currentIndex_ = 0;
    appliedIndex_ = 0;
    snapshots_.clear();
    Commit();
    ApplyIndexChange();
}

void VyXMLSnapshotInterface::SnapshotReadWrite(hs::IPMStream* stream, hs::ImplementationID)
{
    GuardEntryPoint("story content snapshot", [&] {
        // The applied index stays out of the snapshot: its difference from the restored index
        // tells ApplyIndexChange what to queue.
        if (stream)
            stream->XferInt32(currentIndex_);
    });
}
