// The pending-update record's order and equality: five key fields, in their order of precedence.

#include "InDesignModel/ContentManager/PendingUpdate.h"

#include <gtest/gtest.h>

#include <set>

namespace pending_update_test
{

PendingUpdate Make(int documentUID, int storyUID, int objectId, int objectType, int nodeId)
{
    PendingUpdate update;
    update.documentUID = documentUID;
    update.storyUID = storyUID;
    update.objectId = objectId;
    update.objectType = objectType;
    update.nodeId = nodeId;
    return update;
}

TEST(PendingUpdateTest, OrdersByDocumentStoryObjectIdObjectTypeAndNode)
{
    // Each row: a is below b, decided by the named field although every later field says the opposite.
    const struct {
        const char* field;
        PendingUpdate a;
        PendingUpdate b;
    } rows[] = {
        {"document UID", Make(1, 9, 9, 9, 9), Make(2, 1, 1, 1, 1)},
        {"story UID", Make(1, 1, 9, 9, 9), Make(1, 2, 1, 1, 1)},
        {"object id", Make(1, 1, 1, 9, 9), Make(1, 1, 2, 1, 1)},
        {"object type", Make(1, 1, 1, 1, 9), Make(1, 1, 1, 2, 1)},
        {"node id", Make(1, 1, 1, 1, 1), Make(1, 1, 1, 1, 2)},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(row.a < row.b) << row.field;
        EXPECT_FALSE(row.b < row.a) << row.field;
        EXPECT_FALSE(row.a == row.b) << row.field;
    }
}

TEST(PendingUpdateTest, UndoStepCountAndStoryAreNotPartOfTheKey)
{
    PendingUpdate a = Make(1, 2, 3, 6, 5);
    PendingUpdate b = a;
    b.undoStepCount = 17;
    b.story = hs::UIDRef(nullptr, 99);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b || b < a);
    std::set<PendingUpdate> set{a};
    EXPECT_FALSE(set.insert(b).second) << "one entry per key";
}

} // namespace pending_update_test
