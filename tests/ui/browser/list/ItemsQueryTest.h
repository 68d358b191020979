#pragma once
// The fixture of item-view tests that run queries against the simulated server.

#include <gtest/gtest.h>

#include <vector>

#include "FakeLoginData.h"
#include "host/testing/TestHost.h"
#include "session/ConfigCacheTestSupport.h"
#include "session/ZelLoginData.h"
#include "soap/Commands/SOBase.h"
#include "testing/SimServerRow.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/thumbnails/ZelThumbnailDownload.h"

namespace items_query_test {

constexpr int kItemsQueryUserId = 101;

inline std::vector<int> IdsOf(const std::vector<ZelItem*>& items)
{
    std::vector<int> ids;
    for (const ZelItem* item : items)
        ids.push_back(item->GetId());
    return ids;
}

/// The server runs and the user kItemsQueryUserId is logged in (page size 25); tear-down stops the
/// thumbnail download and empties the current selection.
class ItemsQueryTest : public config_cache_test::ConfigCacheTest
{
protected:
    void SetUp() override
    {
        ConfigCacheTest::SetUp();
        login_ = InstallWorkspaceFake<FakeLoginData>();
        ASSERT_NE(nullptr, login_);
        login_->userId = kItemsQueryUserId;
        login_->queryPageSize = 25;
        ZelLoginData::GetInstance().Attach();
    }

    void TearDown() override
    {
        ZelItem::ReleaseAll(cachedItems_);
        cachedItems_.clear();
        StopThumbnailDownload();
        PumpMessages(20);
        ZelCurrentSelection::GetInstance().Clear();
        ZelLoginData::GetInstance().Detach();
        ConfigCacheTest::TearDown();
    }

    /// The cached item of the server row; its reference is released at tear-down.
    ZelItem* CachedItem(const SimServerRow& row)
    {
        const auto array = row.ToArray();
        ZelItem* item = ZelItem::CreateFromServerObject(*SOBase::CreateFromRow(array.get()), false);
        EXPECT_NE(nullptr, item);
        if (item != nullptr)
            cachedItems_.push_back(item);
        return item;
    }

    hs::TestHost host_;
    FakeLoginData* login_ = nullptr;
    std::vector<ZelItem*> cachedItems_;
};

} // namespace items_query_test
