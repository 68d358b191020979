#pragma once
// Where story snapshots hand the content updates that bring a story's content back in step.

struct PendingUpdate;

/**
    The receiver of the updates IVyXMLSnapshotInterface::ApplyIndexChange queues: the text update
    manager in the plug-in, a recording object in tests. Called on the main thread.
*/
class VyXMLUpdateSink
{
public:
    virtual ~VyXMLUpdateSink() = default;
    /** Queues a copy of the update. */
    virtual void QueueUpdate(const PendingUpdate& update) = 0;
};
