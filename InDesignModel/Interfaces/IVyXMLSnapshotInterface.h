#pragma once
// The undoable list of content updates that text edits in a story's tagged runs cause.

#include "InDesignModel/ContentManager/PendingUpdate.h"
#include "host/objects/IPMUnknown.h"

/** A snapshot entry is the pending-update record of the text update manager. */
using VyXMLSnapshotEntry = PendingUpdate;

/**
    On stories: edits record pending updates, commits turn them into snapshots, and undo and redo
    move the current index so that ApplyIndexChange brings the content back in step. Main thread
    only.

    The operations keep this order in both plug-ins (slots 3 to 6 after the three of IPMUnknown).
*/
class IVyXMLSnapshotInterface : public hs::IPMUnknown
{
public:
    static constexpr hs::PMIID kDefaultIID{0xC1A31};

    virtual void Commit() = 0;
    /** Replaces a pending entry with the same key by a copy of the entry. */
    virtual void SetPending(const VyXMLSnapshotEntry& entry) = 0;
    virtual void ApplyIndexChange() = 0;
    virtual void Reset() = 0;
    virtual ~IVyXMLSnapshotInterface() = default;
};
