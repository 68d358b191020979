// The change-stage dialog against the simulated server and a stand-in page document: the rows asked
// for and the rows loaded, the stage combo boxes, the collected changes and the end of the run.

#include "EiStageServerFixture.h"

#include "ui/panels/ZelChangeStageDialog.h"
#include "ui/toolkit/VyMessageBoxes.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace change_stage_test {

using namespace ei_stage_test;

// Call numbers, down to kObjectStageInfo, under which the simulated server stores its answers; the
// last two are the ids that the transient data and the privileges must share.
constexpr int kGetCE = 7;
constexpr int kPageStages = 145;
constexpr int kEiStages = 168;
constexpr int kValidNextPage = 275;
constexpr int kValidNextEI = 276;
constexpr int kObjectStageInfo = 121;
constexpr int kCeId = 3;
constexpr int kScopeId = 8;

// Builds a row of 16 values: the four set here and zeros for positions 4 to 15.
SimValue CERow(int id, const std::wstring& name)
{
    std::vector<SimValue> items{I(id), S(name), I(102), I(1)};
    for (int element = 4; element <= 15; ++element)
        items.push_back(I(0));
    return ValueRow(std::move(items));
}

// The order value sits at position 3. Page stages are listed by it, while equal values, as for the
// EI stages, keep the order of the answer.
SimValue StageRow(int id, const std::wstring& name, int order)
{
    return ValueRow({I(id), S(name), I(0), I(order)});
}

// Kind 5 is a page and kind 6 an EI; the tests leave the name empty for pages.
SimValue ObjectRow(int id, int kind, int stage, const std::wstring& name)
{
    return ValueRow({I(id), I(kind), I(stage), B(false), B(false), S(name)});
}

/** The combo box of the stage cell of the row, made by the table's model; owned by the caller. */
std::unique_ptr<juce::Component> StageCell(juce::TableListBox& table, int row)
{
    // Passing no existing component makes the model create one, which JUCE leaves to the caller to
    // delete. Column 2 holds the stage.
    return std::unique_ptr<juce::Component>(table.getModel()->refreshComponentForCell(row, 2, false, nullptr));
}

// The cell must be non-null and have the combo box as its first child, so tests assert the cell
// first where it could be missing.
juce::ComboBox& ComboOf(juce::Component& cell)
{
    return *dynamic_cast<juce::ComboBox*>(cell.getChildComponent(0));
}

// Lists the entries as "text#id", in the order shown, so one comparison covers the names, the
// stage ids and the sorting.
std::vector<std::string> Entries(const juce::ComboBox& combo)
{
    std::vector<std::string> entries;
    for (int i = 0; i < combo.getNumItems(); ++i)
        entries.push_back(combo.getItemText(i).toStdString() + "#" + std::to_string(combo.getItemId(i)));
    return entries;
}

// Unit 3's page stages Layout (12), Proof (13), Draft (11) in that order of their order values, and
// Print (14); from Layout, Proof and Draft may follow. EI stages Writing (21), Edit (22), Done (23);
// from Writing, Done may follow. Pages leave stage 12 and EIs stage 21 with the user's privileges.
class ChangeStageTest : public EiStageServerTest
{
protected:
    // The base fixture must be set up first, since the answers below go to its server and
    // transient data.
    void SetUp() override
    {
        EiStageServerTest::SetUp();
        TransientData().getCeIdAnswer = kCeId;
        TransientData().getPrivilegeScopeIdAnswer = kScopeId;
        server_.SetAnswer(kGetCE, ListAnswer({CERow(kCeId, L"Daily")}));
        // Given out of order on purpose of the values: sorted by 30, 10, 20 and 40 they read
        // Layout, Proof, Draft, Print.
        server_.SetAnswer(kPageStages, ListAnswer({StageRow(11, L"Draft", 30), StageRow(12, L"Layout", 10),
                                                   StageRow(13, L"Proof", 20), StageRow(14, L"Print", 40)},
                                                  {I(14)}));
        server_.SetAnswer(kEiStages, ListAnswer({StageRow(21, L"Writing", 0), StageRow(22, L"Edit", 0),
                                                 StageRow(23, L"Done", 0)}));
        // Each row holds the stage left at position 1 and the stage entered at position 2, so 12
        // leads to 13 or 11, and 13 leads to 14.
        server_.SetAnswer(kValidNextPage, ListAnswer({ValueRow({I(0), I(12), I(13)}), ValueRow({I(0), I(12), I(11)}),
                                                      ValueRow({I(0), I(13), I(14)})}));
        server_.SetAnswer(kValidNextEI, ListAnswer({ValueRow({I(0), I(21), I(23)})}));
        // The answer is fixed and does not depend on the ids a dialog asks for, so a test that
        // asks for fewer still gets these rows unless it sets its own answer. The ids are out of
        // ascending order, which shows that table rows follow the answer.
        server_.SetAnswer(kObjectStageInfo,
                          ListAnswer({ObjectRow(44, 5, 12, L""), ObjectRow(42, 5, 12, L""), ObjectRow(99, 5, 12, L""),
                                      ObjectRow(43, 5, 13, L""), ObjectRow(7, 6, 21, L"Lead"),
                                      ObjectRow(5, 6, 22, L"Brief"), ObjectRow(8, 6, 21, L"Sidebar")}));
        // With grants for stages 12 and 21 alone, page 43 at stage 13 and EI 5 at stage 22 drop
        // out of the tables.
        grantedStagePrivileges = {{104, 12, kCeId, kScopeId}, {1100, 21, kCeId, kScopeId}};
    }

    /** (id, kind) of each record the request sent. */
    std::vector<std::pair<int, int>> SentRecords()
    {
        // Flattens all stage requests into one list in sending order, so the test sees the order
        // of records without caring how they were split into calls.
        std::vector<std::pair<int, int>> records;
        for (const SimRequest& request : Requests(kObjectStageInfo))
        {
            // A request without parameters has no record list to read at position 0.
            if (!request.params.has_value() || request.params->items.empty())
                continue;
            for (const SimValue& row : request.params->items[0].items)
                records.emplace_back(static_cast<int>(row.items.at(0).number), static_cast<int>(row.items.at(1).number));
        }
        return records;
    }
};

TEST_F(ChangeStageTest, AsksForPagesThenEisAndKeepsTheRowsTheUserMayMove)
{
    // The ids go in unsorted, yet the request lists 42, 43, 44, 99 and then 5, 7, 8.
    ZelChangeStageDialog dialog(kDocumentId, {44, 99, 42, 43}, {8, 5, 7});
    EXPECT_EQ(SentRecords(), (std::vector<std::pair<int, int>>{{42, 5}, {43, 5}, {44, 5}, {99, 5}, {5, 6}, {7, 6}, {8, 6}}))
        << "the id at 0, the kind at 1; pages then EIs, each ascending";

    ASSERT_TRUE(dialog.HasRows());
    ASSERT_EQ(dialog.GetPageRows().size(), 2u) << "page 99 is not open, page 43's stage may not be left";
    // Page 44 comes first because the answer lists it before 42; the ascending order applies to
    // the request only.
    EXPECT_EQ(dialog.GetPageId(0), 44);
    EXPECT_EQ(dialog.GetPageText(0), L"4");
    EXPECT_EQ(dialog.GetPageId(1), 42);
    EXPECT_EQ(dialog.GetPageText(1), L"2");
    ASSERT_EQ(dialog.GetEiRows().size(), 2u) << "EI 5's stage may not be left";
    EXPECT_EQ(dialog.GetEiIdText(0), L"7");
    EXPECT_EQ(dialog.GetEiName(0), L"Lead");
    EXPECT_EQ(dialog.GetEiName(1), L"Sidebar");
    // Index 5 is past the two EI rows and -1 is below them; the getters give an empty name and
    // stage 0 instead of reading outside the list.
    EXPECT_EQ(dialog.GetEiName(5), L"") << "out of range";
    EXPECT_EQ(dialog.GetEiStage(-1), 0);

    EXPECT_EQ(dialog.GetPagesTable().getNumRows(), 2);
    EXPECT_EQ(dialog.GetEisTable().getNumRows(), 2);
    // JUCE column ids start at 1, so this is the first column.
    EXPECT_EQ(dialog.GetPagesTable().getHeader().getColumnName(1), "Zel Number");
    EXPECT_EQ(dialog.GetEisTable().getHeader().getNumColumns(true), 3);
    EXPECT_EQ(dialog.getWidth(), 550);
    EXPECT_EQ(dialog.getHeight(), 340);
}

TEST_F(ChangeStageTest, StageCombosOfferTheValidNextStagesWithTheCurrentSelected)
{
    ZelChangeStageDialog dialog(kDocumentId, {42, 44}, {7});
    // Row 0 is page 44 at stage 12, again by the order of the answer.
    const auto pageCell = StageCell(dialog.GetPagesTable(), 0);
    ASSERT_NE(pageCell, nullptr);
    // Print is left out because it can follow only Proof, not Layout.
    EXPECT_EQ(Entries(ComboOf(*pageCell)), (std::vector<std::string>{"Layout#12", "Proof#13", "Draft#11"}))
        << "two later stages and the current one, by order value";
    EXPECT_EQ(ComboOf(*pageCell).getSelectedId(), 12);
    EXPECT_TRUE(ComboOf(*pageCell).getWantsKeyboardFocus()) << "Tab reaches the stage";

    const auto eiCell = StageCell(dialog.GetEisTable(), 0);
    ASSERT_NE(eiCell, nullptr);
    // Edit is missing since no row leads from 21 to 22, and the equal order values leave Writing
    // before Done.
    EXPECT_EQ(Entries(ComboOf(*eiCell)), (std::vector<std::string>{"Writing#21", "Done#23"})) << "list order";
    EXPECT_EQ(ComboOf(*eiCell).getSelectedId(), 21);

    // Columns 1 and 3 have no component of their own; only the stage column is editable.
    EXPECT_EQ(dialog.GetEisTable().getModel()->refreshComponentForCell(0, 1, false, nullptr), nullptr);
    EXPECT_EQ(dialog.GetEisTable().getModel()->refreshComponentForCell(0, 3, false, nullptr), nullptr);
}

TEST_F(ChangeStageTest, CollectsOnlyStagesThatDifferFromTheStart)
{
    ZelChangeStageDialog dialog(kDocumentId, {42, 44}, {7, 8});
    const auto firstPage = StageCell(dialog.GetPagesTable(), 0);
    // The synchronous notification runs the change handler before the next line. Page 44 goes from
    // 12 to 13 and back to 12, so it ends without a change.
    ComboOf(*firstPage).setSelectedId(13, juce::sendNotificationSync);
    ComboOf(*firstPage).setSelectedId(12, juce::sendNotificationSync);
    const auto secondPage = StageCell(dialog.GetPagesTable(), 1);
    ComboOf(*secondPage).setSelectedId(11, juce::sendNotificationSync);
    const auto firstEi = StageCell(dialog.GetEisTable(), 0);
    ComboOf(*firstEi).setSelectedId(23, juce::sendNotificationSync);

    // Seeded with a stage for page 42 to show that collecting adds missing ids but does not
    // overwrite: the row's 11 loses to 99.
    std::map<int, int> pages{{42, 99}};
    dialog.CollectPageStageChanges(pages);
    EXPECT_EQ(pages, (std::map<int, int>{{42, 99}})) << "chosen back: not collected; an id already there keeps its stage";
    // With the map emptied, the same rows now give 42 its chosen stage 11, and page 44 is still
    // absent.
    pages.clear();
    dialog.CollectPageStageChanges(pages);
    EXPECT_EQ(pages, (std::map<int, int>{{42, 11}}));
    std::map<int, int> eis;
    dialog.CollectEiStageChanges(eis);
    EXPECT_EQ(eis, (std::map<int, int>{{7, 23}})) << "no page id in the EI map";
}

TEST_F(ChangeStageTest, AnIdListedTwiceIsCollectedOnceWithItsFirstChange)
{
    // Id 44 is both a page and an EI, and EI 7 appears twice, which makes three EI rows.
    server_.SetAnswer(kObjectStageInfo, ListAnswer({ObjectRow(44, 5, 12, L""), ObjectRow(44, 6, 21, L"Same id"),
                                                    ObjectRow(7, 6, 21, L"Lead"), ObjectRow(7, 6, 21, L"Lead again")}));
    ZelChangeStageDialog dialog(kDocumentId, {44}, {7});
    ASSERT_EQ(dialog.GetEiRows().size(), 3u);
    dialog.SetPageStage(0, 13);
    // Row 1 is the first EI 7 and gets 23. Row 2 is the second: 21 equals its starting stage, then
    // 22 is a real change, which the map ignores because 7 is already there.
    dialog.SetEiStage(1, 23);
    dialog.SetEiStage(2, 21);
    dialog.SetEiStage(2, 22);
    std::map<int, int> eis;
    dialog.CollectEiStageChanges(eis);
    // EI 44 in row 0 was not touched, so it is not collected either.
    EXPECT_EQ(eis, (std::map<int, int>{{7, 23}}));
    std::map<int, int> pages;
    dialog.CollectPageStageChanges(pages);
    EXPECT_EQ(pages, (std::map<int, int>{{44, 13}})) << "the EI row of the same id stays out of the page map";
}

TEST_F(ChangeStageTest, NoValidNextTableLeavesTheComboEmpty)
{
    // Without the table of next stages the combo box offers nothing, not even the current stage.
    server_.SetAnswer(kValidNextPage, SimAnswer::Error(41, L"no table"));
    ZelChangeStageDialog dialog(kDocumentId, {42}, {});
    const auto cell = StageCell(dialog.GetPagesTable(), 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(ComboOf(*cell).getNumItems(), 0);
    EXPECT_EQ(dialog.GetPageStage(0), 12) << "the row keeps its stage";
}

TEST_F(ChangeStageTest, OnlyEiIdsLeaveThePagesTableEmpty)
{
    // Replaces the fixed answer, which would otherwise put page rows in the table although no page
    // was asked for.
    server_.SetAnswer(kObjectStageInfo, ListAnswer({ObjectRow(7, 6, 21, L"Lead"), ObjectRow(5, 6, 22, L"Brief")}));
    ZelChangeStageDialog dialog(kDocumentId, {}, {5, 7});
    EXPECT_EQ(SentRecords(), (std::vector<std::pair<int, int>>{{5, 6}, {7, 6}}));
    EXPECT_TRUE(dialog.HasRows());
    EXPECT_EQ(dialog.GetPagesTable().getNumRows(), 0);
    // EI 5 is at stage 22, which the user may not leave, so only EI 7 remains.
    EXPECT_EQ(dialog.GetEisTable().getNumRows(), 1) << "the EI the user may move";
}

TEST_F(ChangeStageTest, NoRowsWithoutAnAnswerOrADocument)
{
    {
        // An id that matches no open document ends the constructor's work before anything is sent.
        ZelChangeStageDialog noDocument(kDocumentId + 1, {42}, {7});
        EXPECT_FALSE(noDocument.HasRows());
        EXPECT_TRUE(Requests(kObjectStageInfo).empty());
    }
    {
        // With no ids there is nothing to ask, so again no request goes out; both checks must come
        // before the failing call, which does send one.
        ZelChangeStageDialog nothingAsked(kDocumentId, {}, {});
        EXPECT_FALSE(nothingAsked.HasRows());
        EXPECT_TRUE(Requests(kObjectStageInfo).empty());
    }
    // A failed call leaves the dialog usable but empty, and it is reported once.
    server_.SetAnswer(kObjectStageInfo, SimAnswer::Error(40, L"no stages"));
    ZelChangeStageDialog failed(kDocumentId, {42}, {7});
    EXPECT_FALSE(failed.HasRows());
    EXPECT_EQ(failed.GetPagesTable().getNumRows(), 0);
    EXPECT_EQ(reporter_.Reports().size(), 1u) << "the call reported the failure";
}

TEST_F(ChangeStageTest, TheButtonsSayWhatBecomesOfTheStagesAndOnlyTheFirstKeepsThem)
{
    ZelChangeStageDialog dialog(kDocumentId, {42}, {7});
    ASSERT_NE(dialog.GetOkButton(), nullptr);
    ASSERT_NE(dialog.GetCancelButton(), nullptr);
    EXPECT_EQ(dialog.GetOkButton()->getButtonText(), "Check In with These Stages");
    EXPECT_EQ(dialog.GetCancelButton()->getButtonText(), "Check In without Changing Stages");
    // Each button must be at least as wide as JUCE's best width for its text, or the long labels
    // would be cut off.
    for (juce::TextButton* button : {dialog.GetOkButton(), dialog.GetCancelButton()})
        EXPECT_GE(button->getWidth(), button->getBestWidthForHeight(button->getHeight())) << "the whole text shows";
    // The first button ends before the second begins, and the second stays inside the dialog.
    EXPECT_LE(dialog.GetOkButton()->getRight(), dialog.GetCancelButton()->getX());
    EXPECT_LE(dialog.GetCancelButton()->getRight(), dialog.getWidth());

    // The press is scripted before the modal run, which returns only after the dialog has been
    // closed.
    modal_->AnswerDialog([](VyJuceDialogComponent& shown) { ScriptedModalService::PressButton(shown, "btOk"); });
    EXPECT_EQ(RunModalDialog(dialog, L"", false), 1);
    modal_->AnswerDialog([](VyJuceDialogComponent& shown) { ScriptedModalService::PressButton(shown, "btCancel"); });
    EXPECT_EQ(RunModalDialog(dialog, L"", false), 0);
    // The script presses nothing, and the result is the same 0 as for the second button, so just
    // the first button returns 1.
    modal_->AnswerDialog([](VyJuceDialogComponent&) {});
    EXPECT_EQ(RunModalDialog(dialog, L"", false), 0);
}

} // namespace change_stage_test
