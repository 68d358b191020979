/*
 * Exercises the global slot that holds the current binary actions, which Register fills and
 * Unregister empties, and the answers the actions give for null or empty input.
 */
#include "ui/dam/ZelDAMBinaryActions.h"

#include <gtest/gtest.h>

TEST(ZelDAMBinaryActionsTest, RegistersOnceAndUnregistersOnlyItself)
{
    ASSERT_EQ(ZelBinaryActions::Get(), nullptr);
    ZelDAMBinaryActions::Register();
    ZelBinaryActions* registered = ZelBinaryActions::Get();
    ASSERT_NE(registered, nullptr);
    ZelDAMBinaryActions::Register();
    EXPECT_EQ(ZelBinaryActions::Get(), registered);
    ZelDAMBinaryActions::Unregister();
    EXPECT_EQ(ZelBinaryActions::Get(), nullptr);

    // A foreign object now sits in the slot, so the class-level Unregister must leave it there.
    ZelDAMBinaryActions other;
    ZelBinaryActions::Register(&other);
    ZelDAMBinaryActions::Unregister();
    EXPECT_EQ(ZelBinaryActions::Get(), &other);
    // The slot would otherwise keep pointing at a local that is about to go out of scope.
    ZelBinaryActions::Register(nullptr);
}

TEST(ZelDAMBinaryActionsTest, NullItemsAnswerNothingDone)
{
    ZelDAMBinaryActions actions;
    std::wstring program;
    EXPECT_EQ(actions.GetBinaryCheckedOutBy(nullptr), 0);
    EXPECT_FALSE(actions.EditBinary(nullptr, false, program));
    EXPECT_FALSE(actions.CheckInBinary(nullptr));
    EXPECT_FALSE(actions.UndoCheckOutBinary(nullptr));
    EXPECT_FALSE(actions.AssignEditableFile(nullptr));
    EXPECT_FALSE(actions.DeleteBinaries({}));
}
