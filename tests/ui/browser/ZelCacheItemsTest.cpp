// The item factory and cache: one object per (kind, id), refresh rules, references, parent links.

#include <gtest/gtest.h>

#include <memory>

#include "soap/Commands/SOBase.h"
#include "soapH.h"
#include "testing/SimServerRow.h"
#include "ui/browser/ZelCacheItems.h"
#include "ui/browser/ZelItem.h"
#include "ui/browser/ZelItemBusyClaim.h"
#include "ui/browser/ZelItemPage.h"
#include "ui/browser/ZelItemRef.h"

namespace item_cache_test {

// Runs the factory over a row built by the caller.
ZelItem* Make(const SimServerRow& row, bool noRefresh = false)
{
    // The row array and the server object live only for this call, while the item outlives them
    // with one reference that the caller must give back through ZelItemRef::Adopt or
    // ZelItem::ReleaseAll. A row that yields no server object gives null.
    const auto array = row.ToArray();
    const auto object = SOBase::CreateFromRow(array.get());
    return object != nullptr ? ZelItem::CreateFromServerObject(*object, noRefresh) : nullptr;
}

// The number goes into field 16, which GetName returns as text, and into the observations in field
// 2. PageRow(31, 2) therefore reads back as "2" and "obs 2", so a changed number shows whether an
// existing item was refilled.
SimServerRow PageRow(int id, int systemNumber)
{
    return SimServerRow::ServerObject(5, id).Int(16, systemNumber).Text(2, L"obs " + std::to_wstring(systemNumber));
}

TEST(ZelCacheItems, TheSameKindAndIdGiveOneObjectWithOneReferencePerCall)
{
    // The cache is shared by the whole process, so sizes are compared with this starting value and
    // not with fixed numbers.
    const std::size_t before = ZelCacheItems::GetInstance().GetSize();
    ZelItem* first = Make(PageRow(31, 1));
    ZelItem* second = Make(PageRow(31, 2));
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->GetReferenceCount(), 2);
    EXPECT_EQ(first->GetName(), L"2") << "refreshed by the second call";
    EXPECT_EQ(ZelCacheItems::GetInstance().GetSize(), before + 1);

    // Skipping the refresh does not skip the reference: this call brings the count to three.
    ZelItem* third = Make(PageRow(31, 3), true);
    EXPECT_EQ(third, first);
    EXPECT_EQ(first->GetName(), L"2") << "noRefresh leaves the fields";
    EXPECT_EQ(first->GetObservations(), L"obs 2");

    // Find takes the id first and then the kind, the reverse of ServerObject(kind, id). A hit adds
    // a reference, here the fourth, which must be released like one from the factory.
    ZelItem* found = ZelCacheItems::GetInstance().Find(31, 5);
    EXPECT_EQ(found, first);
    EXPECT_EQ(first->GetReferenceCount(), 4);
    // The four pointers are one object, listed once for each reference taken. After this line none
    // of them may be dereferenced.
    ZelItem::ReleaseAll({first, second, third, found});

    EXPECT_EQ(ZelCacheItems::GetInstance().Find(31, 5), nullptr) << "the last release removed it";
    EXPECT_EQ(ZelCacheItems::GetInstance().GetSize(), before);
    ZelItemRef again = ZelItemRef::Adopt(Make(PageRow(31, 4)));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetName(), L"4");
    EXPECT_EQ(again->GetReferenceCount(), 1);
}

TEST(ZelCacheItems, KindsWithoutAnItemClassGiveNoneAndNoEntry)
{
    const std::size_t before = ZelCacheItems::GetInstance().GetSize();
    // None of these kinds produces an item, so there is no reference to release and the cache size
    // must not move.
    for (int kind : {0, 10, 11, 15, 17, 19, 99, -5})
        EXPECT_EQ(Make(SimServerRow::ServerObject(kind, 3)), nullptr) << kind;
    EXPECT_EQ(ZelCacheItems::GetInstance().GetSize(), before);
    EXPECT_EQ(ZelCacheItems::GetInstance().Find(3, 10), nullptr);
}

TEST(ZelCacheItems, IdsWhoseNarrowCacheKeysCollideAreTwoItems)
{
    // The ids differ by 2^30. With keys built as id * 100 + kind, that adds 100 * 2^30 = 25 *
    // 2^32, which vanishes in 32 bits, so both ids would give 505 there.
    ZelItemRef small = ZelItemRef::Adopt(Make(PageRow(5, 1)));
    ZelItemRef large = ZelItemRef::Adopt(Make(PageRow(1073741829, 2)));
    ASSERT_TRUE(small && large);
    EXPECT_NE(small.Get(), large.Get());
    EXPECT_EQ(small->GetName(), L"1");
    EXPECT_EQ(large->GetName(), L"2");
    // 1073741829 * 100 + 5 = 107374182905, which needs a 64-bit key.
    EXPECT_EQ(large->GetCacheKey(), 107374182905LL);
    // A page and a document with one id are two items too.
    ZelItemRef document = ZelItemRef::Adopt(Make(SimServerRow::ServerObject(7, 5)));
    EXPECT_NE(document.Get(), small.Get());
}

TEST(ZelCacheItems, TheParentLinkHoldsOneReferenceAndIsRebuiltOnEveryFill)
{
    // Parents of kind 4 carry their name in field 8. The two different names used below tell
    // whether the cached object or the nested copy was taken.
    const auto parentRow = SimServerRow::ServerObject(4, 600).Text(8, L"cached name");
    ZelItemRef parent = ZelItemRef::Adopt(Make(parentRow));
    ASSERT_TRUE(parent);
    ASSERT_EQ(parent->GetReferenceCount(), 1);

    // The nested copy of a cached parent does not refresh it.
    ZelItemRef page = ZelItemRef::Adopt(
        Make(PageRow(70, 1).Row(32, SimServerRow::ServerObject(4, 600).Text(8, L"nested name"))));
    ASSERT_TRUE(page);
    // One reference belongs to the test and one to the page's parent link.
    EXPECT_EQ(parent->GetReferenceCount(), 2);
    EXPECT_EQ(parent->GetName(), L"cached name");
    EXPECT_EQ(dynamic_cast<ZelItemPage&>(*page.Get()).GetParentName(), L"cached name");
    // GetParent hands out a new reference, so its result is adopted, which makes three.
    ZelItemRef shared = ZelItemRef::Adopt(page->GetParent());
    EXPECT_EQ(shared.Get(), parent.Get());
    EXPECT_EQ(parent->GetReferenceCount(), 3);
    // Dropped here so that the count of one below can come only from the page letting go.
    shared.Reset();

    // A refresh without a parent releases it.
    ZelItem::ReleaseAll({Make(PageRow(70, 2))});
    EXPECT_EQ(parent->GetReferenceCount(), 1);
    // A page without a parent returns null, and adopting null is allowed.
    EXPECT_EQ(ZelItemRef::Adopt(page->GetParent()).Get(), nullptr);

    // A parent only the page held goes with the page's refresh.
    ZelItem::ReleaseAll({Make(PageRow(70, 3).Row(32, SimServerRow::ServerObject(1, 900)))});
    // The temporary reference gives back what Find added at the end of the statement. Without
    // that, parent 900 would survive the next refresh and the lookup after it would still succeed.
    EXPECT_NE(ZelItemRef::Adopt(ZelCacheItems::GetInstance().Find(900, 1)).Get(), nullptr);
    ZelItem::ReleaseAll({Make(PageRow(70, 4))});
    EXPECT_EQ(ZelCacheItems::GetInstance().Find(900, 1), nullptr);

    // A nested object of a kind without an item class gives no parent.
    ZelItem::ReleaseAll({Make(PageRow(70, 5).Row(32, SimServerRow::ServerObject(10, 901)))});
    // The refresh with kind 10 completes and leaves the link empty, just as a row without field 32
    // does.
    EXPECT_EQ(ZelItemRef::Adopt(page->GetParent()).Get(), nullptr);
}

TEST(ZelCacheItems, AuxiliaryDataIsReplacedAndDroppedWhenTheElementIsMissing)
{
    // Field 37 holds the auxiliary rows; one row is given, so the size read back is 1.
    ZelItemRef page = ZelItemRef::Adopt(Make(PageRow(71, 1).Rows(37, {SimServerRow(2).Int(0, 5)})));
    ASSERT_NE(page->GetAuxData(), nullptr);
    EXPECT_EQ(page->GetAuxData()->__sizeitem, 1);
    // Releasing what Make returned gives back only the extra reference. The page held by the test
    // is the same object, now refilled without field 37.
    ZelItem::ReleaseAll({Make(PageRow(71, 2))});
    EXPECT_EQ(page->GetAuxData(), nullptr);
}

TEST(ZelCacheItems, TheBusyFlagIsClaimedOnceUntilUnlocked)
{
    ZelItemRef page = ZelItemRef::Adopt(Make(PageRow(72, 1)));
    EXPECT_TRUE(page->TryLock());
    EXPECT_FALSE(page->TryLock());
    page->Unlock();
    EXPECT_TRUE(page->TryLock());
    page->Unlock();
    {
        // Two claims on one item: the first takes the flag, the second finds it taken. At the
        // closing brace the second is destroyed first, and a wrong unlock there would go unnoticed
        // only if the first had not also released it.
        ZelItemBusyClaim claim(*page.Get());
        EXPECT_TRUE(claim.IsHeld());
        ZelItemBusyClaim second(*page.Get());
        EXPECT_FALSE(second.IsHeld());
    }
    EXPECT_TRUE(page->TryLock()) << "the held claim gave the flag back, the failed one did not unlock it";
}

} // namespace item_cache_test
