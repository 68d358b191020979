// The tag-notify scope guard: suspension set for its scope and the value found put back, nested
// scopes, and the listeners of the tag utilities held back only inside the scope.

#include "InDesignModel/Core/ZelTagNotifyLocker.h"

#include "InDesignModel/ContentManager/TagTextFixture.h"

namespace tag_notify_locker_test
{

// Counts only TagRemoved, so a notification that was held back shows as an unchanged total.
class CountingListener : public IZelTagUtils::Listener
{
public:
    void TagRemoved() override { ++removed; }
    int removed = 0;
};

using TagNotifyLockerTest = TagTextFixture;

TEST_F(TagNotifyLockerTest, ScopesSuspendAndRestoreTheValueTheyFound)
{
    const hs::InterfacePtr<IZelTagUtils> utils = Utils();
    {
        const ZelTagNotifyLocker outer;
        EXPECT_TRUE(utils->GetNotifySuspended());
        {
            // The inner guard finds the value already true and must put back true. A guard that
            // simply cleared the value on exit would end the outer suspension here.
            const ZelTagNotifyLocker inner;
            EXPECT_TRUE(utils->GetNotifySuspended());
        }
        EXPECT_TRUE(utils->GetNotifySuspended()) << "the inner scope puts back the outer scope's value";
    }
    EXPECT_FALSE(utils->GetNotifySuspended());
}

TEST_F(TagNotifyLockerTest, TagRemovedInsideTheScopeTellsNoListener)
{
    const hs::UID story = Text().AddStory("aaaabbbb");
    TagRange(story, 0, 4, L"head", 1);
    TagRange(story, 4, 4, L"body", 2);
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    CountingListener listener;
    // The listener is a local registered by its address, so it has to be removed again before the
    // test returns.
    Utils()->AddListener(&listener);
    {
        const ZelTagNotifyLocker locker;
        hs::int32 start = 0;
        EXPECT_EQ(Utils()->RemoveTagAttribute(model.get(), start, 4), hs::kSuccess);
    }
    EXPECT_EQ(listener.removed, 0);
    // The guard is gone by now, so this removal is the only one counted: a total of 1 also shows
    // that the earlier notification is not delivered late.
    hs::int32 start = 4;
    EXPECT_EQ(Utils()->RemoveTagAttribute(model.get(), start, 4), hs::kSuccess);
    EXPECT_EQ(listener.removed, 1);
    // Both tags are gone, including the one removed under the guard: suspension silences the
    // listeners, not the change itself.
    EXPECT_EQ(TagLetters(story), ".........");
    Utils()->RemoveListener(&listener);
}

} // namespace tag_notify_locker_test
