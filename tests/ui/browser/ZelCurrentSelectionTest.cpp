#include "ui/browser/ZelCurrentSelection.h"

#include "CountingItem.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ZelCurrentSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (CountingItem*& item : items_)
            item = new CountingItem(&destroyed_[&item - items_]);
    }

    void TearDown() override
    {
        ZelCurrentSelection::GetInstance().Clear();
        for (std::size_t i = 0; i < std::size(items_); ++i)
            if (!destroyed_[i])
                items_[i]->Release();
    }

    std::vector<int> References() const
    {
        std::vector<int> counts;
        for (std::size_t i = 0; i < std::size(items_); ++i)
            counts.push_back(destroyed_[i] ? 0 : items_[i]->references);
        return counts;
    }

    CountingItem* items_[3] = {};
    bool destroyed_[3] = {};
};
} // namespace

TEST_F(ZelCurrentSelectionTest, NewListsMoveReferencesAndEqualListsLeaveThemAlone)
{
    ZelCurrentSelection& selection = ZelCurrentSelection::GetInstance();
    ZelItem* a = items_[0];
    ZelItem* b = items_[1];
    ZelItem* c = items_[2];
    EXPECT_TRUE(selection.GetSelection().empty());

    const struct
    {
        const char* name;
        std::vector<ZelItem*> list;
        std::vector<int> references; // creator's reference included
    } rows[] = {
        {"first list", {a, b}, {2, 2, 1}},
        {"same pointers in the same order", {a, b}, {2, 2, 1}},
        {"same items in another order", {b, a}, {3, 3, 1}},
        {"a shorter list releases the list before the previous one", {b}, {2, 3, 1}},
        {"a new item", {c}, {1, 2, 2}},
        {"equal again", {c}, {1, 2, 2}},
        {"empty list", {}, {1, 1, 2}},
    };
    for (const auto& row : rows) {
        selection.SetSelection(row.list);
        EXPECT_EQ(selection.GetSelection(), row.list) << row.name;
        EXPECT_EQ(References(), row.references) << row.name;
    }

    selection.SetSelection({a, c});
    selection.Clear();
    EXPECT_TRUE(selection.GetSelection().empty());
    EXPECT_EQ(References(), (std::vector<int>{1, 1, 1})) << "Clear releases both lists";
}

TEST_F(ZelCurrentSelectionTest, AnItemHeldOnlyByTheSelectionSurvivesBeingSelectedAgain)
{
    ZelCurrentSelection& selection = ZelCurrentSelection::GetInstance();
    ZelItem* a = items_[0];
    selection.SetSelection({a});
    selection.SetSelection({items_[1]});
    a->Release(); // only the previous list holds it now
    ASSERT_FALSE(destroyed_[0]);

    selection.SetSelection({a});
    EXPECT_FALSE(destroyed_[0]);
    EXPECT_EQ(items_[0]->references, 1);
    selection.Clear();
    EXPECT_TRUE(destroyed_[0]);
}
