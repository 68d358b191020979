#pragma once
// One pending update of a content node: the record story snapshots keep and the update queue holds.

#include "host/base/HostTypes.h"
#include "host/base/UIDRef.h"

#include <tuple>

/**
    Names a tagged run of a story (object type, object id, node id and place of its tag), the
    story's document and the story itself. Records order by document UID, story UID, object id,
    object type, node id and place; two records equal in these six are the same update, whatever
    their undo step count and story reference. A plain value; copyable.
*/
struct PendingUpdate
{
    /** Tag value 2 (6 = editorial item). */
    int objectType = 0;
    /** Tag value 3. */
    int objectId = 0;
    /** Tag value 1. */
    int nodeId = 0;
    /** Root UID of the story's database. */
    int documentUID = 0;
    int storyUID = 0;
    /** The document's undo step count when the update was queued; 0 until then. */
    int undoStepCount = 0;
    hs::UIDRef story;
    /** The run's place among the content's nodes that share its node id (tag value 4). */
    int place = 0;

    friend bool operator<(const PendingUpdate& a, const PendingUpdate& b) { return a.Key() < b.Key(); }
    friend bool operator==(const PendingUpdate& a, const PendingUpdate& b) { return a.Key() == b.Key(); }

private:
    std::tuple<int, int, int, int, int, int> Key() const
    {
        return {documentUID, storyUID, objectId, objectType, nodeId, place};
    }
};
