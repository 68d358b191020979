// The database observer: registered when a document is opened, it queues new frames for the
// place processor unless the database-observer lock is on.

#include "DocWatchFixture.h"

#include "InDesignModel/ContentManager/ZelDPlaceProcessor.h"
#include "InDesignModel/Core/KelDatabaseObserver.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "commonZi/ZelDBObserverLocker.h"
#include "commonZi/ZiSessionUtils.h"
#include "host/database/IDatabaseObserver.h"
#include "host/layout/LayoutIDs.h"

#include <gtest/gtest.h>

namespace db_observer_test {
namespace {

class KelDatabaseObserverTest : public DocWatchFixture
{
protected:
    void TearDown() override
    {
        ZelDPlaceProcessor::GetInstance().ProcessPending();
        DocWatchFixture::TearDown();
    }

    hs::InterfacePtr<hs::IDatabaseObserver> Observer()
    {
        return hs::InterfacePtr<hs::IDatabaseObserver>(Builder().GetDocument(), KelDatabaseObserver::kObserverIID);
    }
    bool Registered() { return DataBase()->IsObserverRegistered(Observer().get()); }
    bool Queued() { return ZelDPlaceProcessor::GetInstance().HasPending(); }
};

// A created document has no database observer; once saved and opened again, frames made in it are
// queued, while the lock is held nothing is, and objects of other classes never are.
TEST_F(KelDatabaseObserverTest, QueuesFramesOfOpenedDocumentsOnlyWhileUnlocked)
{
    ASSERT_TRUE(Observer());
    EXPECT_FALSE(Registered()) << "a created document";
    Builder().AddFrame(Builder().GetSpreads().front(), {10, 10, 50, 50});
    EXPECT_FALSE(Queued());

    SaveCloseReopen();
    ASSERT_TRUE(Registered()) << "an opened document";
    EXPECT_EQ(Observer()->GetNotificationLevel(), 2);

    {
        ZelDBObserverLocker locker;
        Builder().AddFrame(Builder().GetSpreads().front(), {10, 10, 50, 50});
        EXPECT_FALSE(Queued()) << "made while locked";
    }
    Builder().AddObject(hs::kGroupItemBoss);
    EXPECT_FALSE(Queued()) << "another class";

    const hs::UID frame = Builder().AddFrame(Builder().GetSpreads().front(), {10, 10, 50, 50});
    EXPECT_TRUE(Queued()) << "a frame made while unlocked";
    EXPECT_NE(frame, hs::kInvalidUID);
}

} // namespace
} // namespace db_observer_test
