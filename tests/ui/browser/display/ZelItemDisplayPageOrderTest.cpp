// Dropping pages into a new place of their order: the question, the command on the wire and the
// update group that renumbers the cached pages.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/display/ItemKindDisplays.h"
#include "ui/browser/display/PublicationItemsFixture.h"
#include "ui/browser/display/ZelItemDisplay.h"
#include "ui/browser/list/VyItemsList.h"

namespace page_order_test {

using namespace publication_items_test;

// The command number ties the test to the drop: the scripted answers are registered under it and
// Sent() filters the server's journal by it.
constexpr int kModifyPageOrder = 207;

// Pages 601 to 604 start with the numbers 1 to 4, so a page's first number is its id minus 600 and
// the listed order is the page order.
class PageOrderTest : public PublicationItemsTest
{
protected:
    void SetUp() override
    {
        PublicationItemsTest::SetUp();
        list_.setSize(400, 200);
        for (int number = 1; number <= 4; ++number)
            ASSERT_TRUE(list_.AddItem(Page(600 + number, number)));
    }

    void TearDown() override
    {
        // list_ is a member and is destroyed only after TearDown, so it is emptied by hand before
        // the base fixture is taken down and keeps no item pointers beyond that.
        list_.Clear();
        PublicationItemsTest::TearDown();
    }

    // The listed page with the id.
    ZelItem* P(int id) const
    {
        for (ZelItem* item : list_.GetItems())
            if (item->GetId() == id)
                return item;
        // gtest's ASSERT macros need a void function, so a missing page is recorded as a failure
        // here and the test runs on with a null pointer.
        ADD_FAILURE() << "page " << id << " not listed";
        return nullptr;
    }

    void Drop(const std::vector<ZelItem*>& moved, ZelItem* before, ZelItem* after)
    {
        // The display is called directly, without a mouse drag. The source is the list's own
        // table, so this stands for a reorder within one list; a null neighbour means the drop is
        // at the top or the bottom.
        const juce::DragAndDropTarget::SourceDetails details(juce::var("page_VyItemsList"), list_.GetTable(), {});
        GetItemDisplay(5)->ItemsDropped(list_, details, moved, before, after);
    }

    std::vector<SimRequest> Sent() { return config_cache_test::RequestsFor(server_, kModifyPageOrder); }

    VyItemsList list_{5, 0, kCE, nullptr};
};

// An int parameter slot: its value, or none when the slot was not set.
std::optional<int> IntSlot(const SimRequest& request, std::size_t slot)
{
    // params is optional and is read here without a check, so a caller must first assert that the
    // request has parameters, as the table test does.
    const std::vector<SimValue>& items = request.params->items;
    // A slot beyond the end and a slot of another kind both read as none, which lets one
    // expectation cover every way of leaving a neighbour out.
    if (slot >= items.size() || items[slot].kind != SimValue::Kind::Int)
        return std::nullopt;
    return static_cast<int>(items[slot].number);
}

std::vector<int> IntList(const SimRequest& request, std::size_t slot)
{
    // A missing slot gives an empty list, and the element kinds are not checked.
    std::vector<int> values;
    if (slot < request.params->items.size())
        for (const SimValue& item : request.params->items[slot].items)
            values.push_back(static_cast<int>(item.number));
    return values;
}

TEST_F(PageOrderTest, TheMovedPagesGoBetweenTheNeighboursThatStay)
{
    struct DropRow
    {
        const char* what;
        std::vector<int> moved;
        int before; // 0: none
        int after;  // 0: none
        // 1 is Yes, 2 is No and 0 is the closed box; only 1 may lead to a request.
        std::optional<int> answer; // none: nothing may be asked
        bool sent;
        std::optional<int> param0;
        std::optional<int> param1;
    };
    // A neighbour that is itself moved cannot anchor the drop. With 601 and 602 dropped between
    // 602 and 603, slot 0 stays unset and slot 1 holds 603. When both neighbours move, or nothing
    // does, there is neither a question nor a request.
    const std::vector<DropRow> rows{
        {"at the very top", {603}, 0, 601, 1, true, std::nullopt, 601},
        {"at the very bottom", {601}, 604, 0, 1, true, 604, std::nullopt},
        {"between two others, in the order passed", {604, 601}, 602, 603, 1, true, 602, 603},
        {"the page before moves along", {601, 602}, 602, 603, 1, true, std::nullopt, 603},
        {"both neighbours move along", {602, 603}, 602, 603, std::nullopt, false, {}, {}},
        {"nothing moved", {}, 602, 603, std::nullopt, false, {}, {}},
        {"the user says no", {601}, 602, 603, 2, false, {}, {}},
        {"the user closes the box", {601}, 602, 603, 0, false, {}, {}},
    };
    for (const DropRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Without this, Sent() would also count the requests of earlier rows.
        server_.Journal().Clear();
        std::vector<ZelItem*> moved;
        for (int id : row.moved)
            moved.push_back(P(id));
        ScriptedModalService modal;
        if (row.answer)
            modal.Answer(*row.answer);
        server_.SetAnswer(kModifyPageOrder, SimAnswer::Data({}));

        Drop(moved, row.before != 0 ? P(row.before) : nullptr, row.after != 0 ? P(row.after) : nullptr);

        // This stops the test before the first request is read from an empty list.
        ASSERT_EQ(modal.Requests().size(), row.answer ? 1u : 0u);
        if (row.answer) {
            const ScriptedRequest& asked = modal.Requests()[0];
            EXPECT_EQ(asked.title, juce::String("Zel"));
            EXPECT_EQ(asked.message, juce::String("Do you want to move the pages?"));
            EXPECT_EQ(asked.iconKind, 3);
            EXPECT_EQ(asked.buttonTexts, juce::StringArray({"Yes", "No"}));
        }
        const std::vector<SimRequest> sent = Sent();
        ASSERT_EQ(sent.size(), row.sent ? 1u : 0u);
        if (!row.sent)
            continue;
        ASSERT_TRUE(sent[0].params.has_value());
        EXPECT_EQ(IntSlot(sent[0], 0), row.param0);
        EXPECT_EQ(IntSlot(sent[0], 1), row.param1);
        // The ids must arrive in the order passed to the drop, so {604, 601} may not be sorted by
        // page number.
        EXPECT_EQ(IntList(sent[0], 2), row.moved);
    }
    EXPECT_TRUE(reporter_.Reports().empty());
}

TEST_F(PageOrderTest, TheServersUpdateGroupRenumbersTheListedPages)
{
    // Page 604 goes to the top: the server numbers it 1 and the others one higher.
    SimAnswer answer = SimAnswer::Data({});
    std::vector<SimValue> modified;
    for (const auto& [id, number] : std::vector<std::pair<int, int>>{{604, 1}, {601, 2}, {602, 3}, {603, 4}})
        modified.push_back(SimServerRow::ServerObject(5, id).Int(12, kCE).Int(16, number).Int(3, kDraft).ToValue());
    // The changed objects travel in the first of the three arrays; the other two are empty here.
    answer.updateGroup = std::vector<SimValue>{SimValue::Array(modified), SimValue::Array({}), SimValue::Array({})};
    server_.SetAnswer(kModifyPageOrder, answer);

    ScriptedModalService modal;
    modal.Answer(1);
    Drop({P(604)}, nullptr, P(601));

    ZelItemDisplay* display = GetItemDisplay(5);
    std::vector<juce::String> numbers;
    for (ZelItem* page : list_.GetItems())
        numbers.push_back(display->GetCellText(page, 0));
    // The list keeps its row order and only the numbers change: 601 to 603 now read 2 to 4, and
    // 604 reads 1 although it is still the last row. The texts come from the items already listed,
    // with nothing added again.
    EXPECT_EQ(numbers, (std::vector<juce::String>{"2", "3", "4", "1"})) << "pages 601 ... 604 as listed";
    EXPECT_TRUE(reporter_.Reports().empty());
}

TEST_F(PageOrderTest, AServerErrorIsReportedAndLeavesTheNumbers)
{
    // The failing answer also carries an update group that would turn 604 into number 1. The final
    // check for 4 therefore shows that a group is ignored when it comes with an error.
    SimAnswer answer = SimAnswer::Error(31, L"page order locked");
    answer.updateGroup = std::vector<SimValue>{
        SimValue::Array({SimServerRow::ServerObject(5, 604).Int(12, kCE).Int(16, 1).ToValue()}), SimValue::Array({}),
        SimValue::Array({})};
    server_.SetAnswer(kModifyPageOrder, answer);

    ScriptedModalService modal;
    modal.Answer(1);
    Drop({P(604)}, nullptr, P(601));

    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(reporter_.Reports().size(), 1u) << "the server call shows the error";
    EXPECT_EQ(GetItemDisplay(5)->GetCellText(P(604), 0), juce::String("4"));
}

} // namespace page_order_test
