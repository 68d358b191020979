// The presets dialog's list against the simulated content server and the host's preset list:
// merging, button rules, sorting, Add and Edit.

#include "ui/shell/VyPresetsDialogModel.h"

#include "testing/ui/ScriptedModalService.h"
#include "ui/shell/PresetServerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace preset_test;
using Row = VyPresetsDialogModel::Row;

// (id, name, version, host index) of every row, in order.
std::vector<std::tuple<int, std::wstring, int, int>> Summary(const VyPresetsDialogModel& model)
{
    // The expectation inside the loop is the non-fatal kind because a fatal one needs a function
    // returning void. It holds the row's two spellings of the name together for each test that
    // calls this.
    std::vector<std::tuple<int, std::wstring, int, int>> rows;
    for (const Row& row : model.GetRows()) {
        EXPECT_EQ(row.name, juce::String(row.wideName.c_str()));
        rows.emplace_back(row.id, row.wideName, row.version, row.hostIndex);
    }
    return rows;
}

std::vector<std::wstring> Names(const VyPresetsDialogModel& model)
{
    std::vector<std::wstring> names;
    for (const Row& row : model.GetRows())
        names.push_back(row.wideName);
    return names;
}

using VyPresetsDialogModelTest = PresetServerTest;

// A host preset is left out when a server preset has exactly its name, so "Web" appears once while
// "prensa" stays beside "Prensa". Server rows keep the server's order and come first.
TEST_F(VyPresetsDialogModelTest, ServerRowsThenTheFlaggedHostPresetsTheServerDoesNotKnow)
{
    StorePreset(21, L"Prensa", 3);
    StorePreset(7, L"Web", 2);
    StorePreset(30, L"Revista", 1);
    AddHostPreset("Factory", "Shipped with the host", false);
    AddHostPreset("Web", "Same name as the server's");
    AddHostPreset("Mine", "Own");
    AddHostPreset("prensa", "Another case: another name");

    VyPresetsDialogModel model;
    model.LoadRows();
    using R = std::tuple<int, std::wstring, int, int>;
    // The last number counts flagged host presets only: "Factory" is skipped, "Web" is 0, "Mine" 1
    // and "prensa" 2. Server rows carry -1 there, and host rows carry 0 as id and version.
    EXPECT_EQ(Summary(model), (std::vector<R>{R{21, L"Prensa", 3, -1}, R{7, L"Web", 2, -1}, R{30, L"Revista", 1, -1},
                                              R{0, L"Mine", 0, 1}, R{0, L"prensa", 0, 2}}));
    const std::vector<SimRequest> gets = Requests(kGetPresets);
    ASSERT_EQ(gets.size(), 1u);
    // Id 0 asks for the presets as a whole, and one listing is enough to fill the rows; no file is
    // fetched.
    EXPECT_EQ(*gets[0].params, SimValue::Array({SimValue::Int(0), SimValue::Bool(true)}));
    EXPECT_TRUE(reporter_.Reports().empty());

    // Loading again starts afresh.
    model.LoadRows();
    EXPECT_EQ(model.GetNumRows(), 5);
}

TEST_F(VyPresetsDialogModelTest, WithoutServerPresetsEveryFlaggedHostPresetIsAddOnly)
{
    AddHostPreset("One", "a");
    AddHostPreset("Two", "b");
    VyPresetsDialogModel model;
    model.LoadRows();
    ASSERT_EQ(Names(model), (std::vector<std::wstring>{L"One", L"Two"}));
    for (int row = 0; row < model.GetNumRows(); ++row) {
        // Version 0 marks a row the server does not have, and that is what offers Add instead of
        // Edit.
        EXPECT_EQ(model.GetRow(row)->version, 0);
        const VyPresetsDialogModel::ButtonStates states = model.GetButtonStates(row, row);
        EXPECT_TRUE(states.add) << row;
        EXPECT_FALSE(states.edit) << row;
    }
}

TEST_F(VyPresetsDialogModelTest, AFailedListRequestIsReportedAndListsOnlyHostPresets)
{
    StorePreset(21, L"Prensa", 3);
    // The name matches the server's preset on purpose: had the listing worked, this entry would be
    // hidden behind the server row. It shows up because the failed request leaves no server names
    // to compare with.
    AddHostPreset("Prensa", "The host's copy");
    server_.SetScript(kGetPresets, [](const SimRequest&) { return SimAnswer::Error(9, L"no presets today"); });
    VyPresetsDialogModel model;
    model.LoadRows();
    using R = std::tuple<int, std::wstring, int, int>;
    EXPECT_EQ(Summary(model), (std::vector<R>{R{0, L"Prensa", 0, 0}}));
    const std::vector<Report> reports = reporter_.Reports();
    ASSERT_EQ(reports.size(), 1u) << "the server call shows the error";
    EXPECT_EQ(reports[0].code, 9);
    EXPECT_EQ(reports[0].message, L"no presets today");
}

TEST_F(VyPresetsDialogModelTest, ButtonsFollowTheSelectedRowsVersion)
{
    StorePreset(21, L"Prensa", 3);
    AddHostPreset("Mine", "Own");
    VyPresetsDialogModel model;
    model.LoadRows();
    ASSERT_EQ(model.GetNumRows(), 2);

    // The last selected row is only a range check, here 0 to 1, and the first selected row chooses
    // the button. Either one out of range turns both buttons off, and no case turns both on.
    struct Case
    {
        int last;
        int first;
        bool add;
        bool edit;
    };
    const Case cases[] = {
        {-1, -1, false, false}, // nothing selected
        {0, -1, false, false},  // a last row but no first selected row
        {0, 0, false, true},    // the server preset
        {1, 1, true, false},    // the host-only preset
        {1, 0, false, true},    // the first selected row decides
        {2, 0, false, false},   // the last selected row beyond the rows
        {7, 1, false, false},
        {-3, 0, false, false},
    };
    for (const Case& c : cases) {
        const VyPresetsDialogModel::ButtonStates states = model.GetButtonStates(c.last, c.first);
        EXPECT_EQ(states.add, c.add) << c.last << "," << c.first;
        EXPECT_EQ(states.edit, c.edit) << c.last << "," << c.first;
    }
}

TEST_F(VyPresetsDialogModelTest, NamesSortNaturallyIgnoringCaseAndVersionsForwardsHighestFirst)
{
    StorePreset(1, L"p10", 5);
    StorePreset(2, L"P2", 12);
    StorePreset(3, L"beta", 1);
    StorePreset(4, L"Alpha", 7);
    AddHostPreset("P1", "host only");
    VyPresetsDialogModel model;
    model.LoadRows();

    // Column 1 is the name. Digits compare as numbers, so "P2" comes before "p10", and case is
    // ignored, so "beta" falls between "Alpha" and "P1".
    model.Sort(1, false);
    EXPECT_EQ(Names(model), (std::vector<std::wstring>{L"Alpha", L"beta", L"P1", L"P2", L"p10"}));
    model.Sort(1, true);
    EXPECT_EQ(Names(model), (std::vector<std::wstring>{L"p10", L"P2", L"P1", L"beta", L"Alpha"}));
    // Forwards puts the highest version first: 12, 7, 5, 1, and then 0 for the host-only "P1".
    model.Sort(2, true);
    EXPECT_EQ(Names(model), (std::vector<std::wstring>{L"P2", L"Alpha", L"p10", L"beta", L"P1"}));
    model.Sort(2, false);
    EXPECT_EQ(Names(model), (std::vector<std::wstring>{L"P1", L"beta", L"p10", L"Alpha", L"P2"}));
    model.Sort(3, true);
    EXPECT_EQ(Names(model), (std::vector<std::wstring>{L"P1", L"beta", L"p10", L"Alpha", L"P2"}))
        << "another column leaves the order";
}

TEST_F(VyPresetsDialogModelTest, AddUploadsTheRowsOwnPresetEvenAfterAnUnflaggedOne)
{
    // The unflagged preset comes first to make the two ways of counting differ: "Mine" is entry 1
    // of the host's full list but entry 0 among the flagged ones. Using the row's index directly
    // on the full list would send "Factory".
    AddHostPreset("Factory", "Shipped with the host", false);
    AddHostPreset("Mine", "My own settings");
    VyPresetsDialogModel model;
    model.LoadRows();
    ASSERT_EQ(Names(model), std::vector<std::wstring>{L"Mine"});
    ASSERT_EQ(model.GetRow(0)->hostIndex, 0) << "its position among the flagged presets";

    model.AddRow(0);
    const std::vector<SimRequest> sets = Requests(kSetPresets);
    ASSERT_EQ(sets.size(), 1u);
    // Id 0 asks the server to create a preset; the reloaded row below shows the id 1 it was given.
    EXPECT_EQ(sets[0].IntParam(0), 0) << "a new preset";
    EXPECT_EQ(sets[0].StringParam(1), L"Mine");
    // The bytes are what the host exports for "Mine" (version 1 marked first), not "Factory".
    const std::filesystem::path exported = home_.Path() / "mine-again.joboptions";
    // The export counts in the host's full list, hence 1 and not the row's 0. A false result goes
    // with success here, as the file is read right after.
    ASSERT_FALSE(VyPresetSync::ExportPresetToFile(1, exported.wstring()));
    EXPECT_EQ(sets[0].params->items[2].bytes, ReadFile(exported));
    // The backslash and the n are two characters in the file: a line break inside a description is
    // written escaped, so the marker stays on the Description line.
    EXPECT_EQ(sets[0].params->items[2].bytes, "Name=Mine\nDescription=My own settings\\nversion:1\n");
    EXPECT_EQ(DescriptionAt(0), L"Shipped with the host") << "the unflagged preset is untouched";

    // The reload shows the preset as the server's now.
    using R = std::tuple<int, std::wstring, int, int>;
    // The host still has "Mine", but the server now knows the name, so the host row gives way to a
    // server row with index -1.
    EXPECT_EQ(Summary(model), (std::vector<R>{R{1, L"Mine", 1, -1}}));
    EXPECT_EQ(Requests(kGetPresets).size(), 2u);

    // A server row or no row sends nothing and still reloads.
    model.AddRow(0);
    model.AddRow(5);
    EXPECT_EQ(Requests(kSetPresets).size(), 1u);
    EXPECT_EQ(Requests(kGetPresets).size(), 4u);
}

TEST_F(VyPresetsDialogModelTest, AFailedEditWarnsWithTheErrorTextAndReloads)
{
    StorePreset(21, L"Prensa", 3, "Name=Prensa\nDescription=Server\n");
    // Only requests naming preset 21 fail. The listing for id 0 still works, so the row can be
    // loaded, its edit fails in the first synchronisation, and the reload finds the row again.
    server_.SetScript(kGetPresets, [](const SimRequest& request) {
        if (request.IntParam(0) == 21)
            return SimAnswer::Error(5, L"preset locked");
        return SimAnswer::Data({SimValue::Array({SimValue::Array(
            {SimValue::Int(21), SimValue::String(L"Prensa"), SimValue::Int(3), SimValue::Base64("")})})});
    });
    ScriptedModalService modal;
    // This answers the warning box; without a queued answer the box itself would fail the test.
    modal.Answer(1);
    VyPresetsDialogModel model;
    model.LoadRows();
    model.EditRow(0);

    ASSERT_EQ(modal.Requests().size(), 1u);
    const ScriptedRequest& warning = modal.Requests()[0];
    EXPECT_EQ(warning.kind, ScriptedRequest::Kind::Alert);
    EXPECT_EQ(warning.iconKind, 2);
    // The whole text goes in the title: a fixed prefix followed by the editor's own "Error 5:
    // preset locked". The message stays empty.
    EXPECT_EQ(warning.title, "Error editing preset: Error 5: preset locked");
    EXPECT_EQ(warning.message, "");
    EXPECT_EQ(Requests(kGetPresets).size(), 3u) << "list, sync, list again";
    EXPECT_TRUE(Requests(kSetPresets).empty());
    EXPECT_EQ(model.GetNumRows(), 1);
}

TEST_F(VyPresetsDialogModelTest, AnEditTheUserCancelsShowsNothingAndSendsNothing)
{
    StorePreset(21, L"Prensa", 3, "Name=Prensa\nDescription=Server\n");
    ScriptedModalService modal; // no answer: any message box fails the test
    VyPresetsDialogModel model;
    model.LoadRows();
    model.EditRow(0);
    EXPECT_TRUE(modal.Requests().empty());
    EXPECT_TRUE(Requests(kSetPresets).empty());
    EXPECT_EQ(DescriptionAt(0), L"Server\nversion:3") << "the server's copy was installed for the editor";
    // The journal entry proves that the host's editor was opened and answered 0, so the silence
    // comes from the cancel and not from an edit that never started.
    EXPECT_TRUE(host_.GetJournal().Contains("preset", "edit \"Prensa\" mode 0 answers 0"));
}

} // namespace
