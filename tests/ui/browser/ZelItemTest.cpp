/*
 * Checks the reference count that decides how long an item lives: a new item starts with one
 * reference owned by its creator, and the release of the last one destroys it. A subclass reports
 * its destruction through a flag, first on one thread, then with two threads changing the count
 * together.
 */
#include "ui/browser/ZelItem.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Uses the item's own counting only, so that two threads may share it.
class PlainItem final : public ZelItem
{
public:
    explicit PlainItem(bool* destroyed) : destroyed_(destroyed) {}

private:
    ~PlainItem() override { *destroyed_ = true; }

    bool* destroyed_;
};
} // namespace

TEST(ZelItemTest, LastReleaseDestroysTheItem)
{
    bool destroyed = false;
    ZelItem* item = new PlainItem(&destroyed);
    item->Retain();
    // A pointer listed twice counts twice, so the count runs 1, 2, 4, 2, 1 and then 0.
    ZelItem::RetainAll({item, item});
    ZelItem::ReleaseAll({item, item});
    item->Release();
    EXPECT_FALSE(destroyed) << "the creator's reference is still held";
    item->Release();
    EXPECT_TRUE(destroyed);
}

TEST(ZelItemTest, RetainAndReleaseFromTwoThreadsKeepTheCount)
{
    bool destroyed = false;
    ZelItem* item = new PlainItem(&destroyed);
    // Each round is balanced, so the count cannot fall below the creator's reference unless an
    // update is lost.
    const auto churn = [item] {
        for (int i = 0; i < 100000; ++i) {
            item->Retain();
            item->Release();
        }
    };
    std::thread worker(churn);
    churn();
    worker.join();
    EXPECT_FALSE(destroyed);
    item->Release();
    EXPECT_TRUE(destroyed);
}
