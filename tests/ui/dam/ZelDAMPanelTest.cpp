// The asset panel against the simulated server: who may use it, the binary queries it lists, the
// pages and refreshes of the chosen query, its status text and the import button.

#include "ui/dam/ZelDAMPanel.h"

#include "DAMActionsTest.h"
#include "DamServerTestSupport.h"
#include "testing/SimServerRow.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/QuerySelectorComp.h"
#include "ui/browser/SimPreferenceStore.h"
#include "ui/browser/ZelCurrentSelection.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/dam/VyDAMMainComp.h"
#include "ui/toolkit/VyPostInitManager.h"
#include "ui/toolkit/ZelPaginatorComponent.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace config_cache_test;
using query_definition_rows::kGetQueryDef;
using query_definition_rows::LinesAnswer;

// Request codes of the two calls the tests script and count: the list of queries for the combo,
// and the run of one query.
constexpr int kGetBinaryQueries = 82;
constexpr int kExecuteBinaryQuery = 267;

SimAnswer BinaryQueriesAnswer()
{
    // A flat list of id and name pairs. The ids are deliberately unsorted, so the combo's order
    // shows whether the server's order is kept.
    return SimAnswer::Data({I(12), S(L"Recent"), I(7), S(L"Mine"), I(30), S(L"Logos")});
}

// Binaries 501, 503, 504; a grand total of 80.
SimAnswer BinaryResultAnswer()
{
    // The total of 80 is larger than the three rows sent, so a paginator that counted the rows
    // instead of reading the total would be noticed.
    return SimAnswer::Data({SimValue::Array({}), I(80),
                            SimValue::Array({SimServerRow::ServerObject(16, 501).Text(3, L"b1").ToValue(),
                                             SimServerRow::ServerObject(16, 503).Text(3, L"b3").ToValue(),
                                             SimServerRow::ServerObject(16, 504).Text(3, L"b4").ToValue()})});
}

// The text as JUCE writes it in an attribute value.
std::wstring AsAttribute(const std::wstring& text)
{
    // The ampersand has to be replaced first; done later, it would also hit the entities just
    // written and turn &quot; into &amp;quot;.
    return juce::String(text.c_str())
        .replace("&", "&amp;")
        .replace("\"", "&quot;")
        .replace("<", "&lt;")
        .replace(">", "&gt;")
        .toWideCharPointer();
}

// Lists each entry as its id, a space and its text, such as "12 Recent", so that one comparison
// covers ids, texts and order.
std::vector<std::wstring> ComboEntries(juce::ComboBox& combo)
{
    std::vector<std::wstring> entries;
    for (int index = 0; index < combo.getNumItems(); ++index)
        entries.push_back(std::to_wstring(combo.getItemId(index)) + L" " +
                          combo.getItemText(index).toWideCharPointer());
    return entries;
}

class DAMPanelTest : public dam_actions_test::DAMActionsTest
{
protected:
    // Gives the server an answer for the requests a panel makes while loading and running a query,
    // and lets it serve the preferences out of the map below.
    void SetUp() override
    {
        DAMActionsTest::SetUp();
        server_.SetAnswer(kGetBinaryQueries, BinaryQueriesAnswer());
        server_.SetAnswer(kGetQueryDef, LinesAnswer({}));
        server_.SetAnswer(kExecuteBinaryQuery, BinaryResultAnswer());
        sim_preference_store::ServePreferences(server_, preferences_);
    }

    /// Query id, first row, count flag and id list (param 3) of each query run.
    std::vector<std::wstring> QueryRuns()
    {
        std::vector<std::wstring> runs;
        for (const SimRequest& request : RequestsFor(server_, kExecuteBinaryQuery))
        {
            // The positions follow the request's parameter list. A run of query 12 from row 0 with
            // counting and no ids reads "12,0,1,", and with the id 77 it reads "12,0,1,77".
            const auto& p = request.params->items;
            runs.push_back(std::to_wstring(static_cast<int>(p.at(0).number)) + L"," +
                           std::to_wstring(static_cast<int>(p.at(6).number)) + L"," +
                           std::to_wstring(p.at(8).number) + L"," + p.at(3).text);
        }
        return runs;
    }

    // Stands in for the stored preferences. It outlives the components a test creates, so a status
    // saved by one can be restored by the next.
    std::map<std::wstring, std::wstring> preferences_;
};

// The two privileges work independently: 1114 governs the panel and 1050 the import button. Local
// mode switches off the panel whatever the privileges, but leaves the button alone.
TEST_F(DAMPanelTest, TheSessionAndPrivilege1114EnableThePanelAnd1050TheImportButton)
{
    struct Case
    {
        std::set<int> privileges;
        bool local;
        bool panelEnabled;
        bool importEnabled;
    };
    const std::vector<Case> cases = {
        {{1114, 1050}, false, true, true},
        {{1114}, false, true, false},
        {{1050}, false, false, true},
        {{1114, 1050}, true, false, true},
    };
    // Must come before the panels are created here, as a panel stays disabled and asks for nothing
    // until the post-initialisation has run.
    VyPostInitManager::GetInstance().RunPostInit();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string("local ") + (test.local ? "yes" : "no") + ", privileges " +
                     std::to_string(test.privileges.size()));
        // Privileges and session mode are set before the panel is constructed, because its state
        // is checked straight after construction.
        dam_test::grantedPrivileges = test.privileges;
        login_->standalone = test.local;
        // The journal grows over all cases, so each case compares with the counts taken just
        // before its own panel is made.
        const int asked = Count(kGetBinaryQueries);
        const int statusReads = Count(sim_preference_store::kGetPreference);
        ZelDAMPanel panel(nullptr);
        EXPECT_EQ(panel.isEnabled(), test.panelEnabled);
        // The list is requested even in the third case, where the panel is disabled for lack of
        // 1114; only local mode prevents the request.
        EXPECT_EQ(Count(kGetBinaryQueries) - asked, test.local ? 0 : 1) << "no query list in local mode";
        EXPECT_EQ(Count(sim_preference_store::kGetPreference) - statusReads, 1) << "the status is loaded";
        VyDAMMainComp alone; // outside the panel, which disables its children while disabled
        EXPECT_EQ(alone.GetImportButton().isEnabled(), test.importEnabled);
    }
}

// The reverse order of the other tests: the panel exists first, and running the
// post-initialisation then enables it and loads the queries once.
TEST_F(DAMPanelTest, ThePanelWaitsForThePostInitialisation)
{
    dam_test::grantedPrivileges = {1114};
    ZelDAMPanel panel(nullptr);
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_EQ(Count(kGetBinaryQueries), 0);
    VyPostInitManager::GetInstance().RunPostInit();
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_EQ(Count(kGetBinaryQueries), 1);
}

TEST_F(DAMPanelTest, TheQueriesComboListsThePairsInOrderAndStaysEmptyOnFailure)
{
    VyPostInitManager::GetInstance().RunPostInit();
    VyDAMMainComp main;
    juce::ComboBox& queries = main.GetQuerySelector().GetQueriesComboBox();
    EXPECT_EQ(ComboEntries(queries), (std::vector<std::wstring>{L"12 Recent", L"7 Mine", L"30 Logos"}));
    EXPECT_EQ(RequestsFor(server_, kGetBinaryQueries).at(0).params->items.size(), 0u) << "no parameters";

    // The combo still holds three entries at this point, so the failed reload has to clear them
    // rather than keep the old list.
    server_.SetAnswer(kGetBinaryQueries, SimAnswer::Error(3, L"no queries"));
    main.LoadQueries();
    EXPECT_EQ(queries.getNumItems(), 0);
}

TEST_F(DAMPanelTest, AChosenQueryCountsFromRowZeroAndAPageChangeDoesNotCount)
{
    VyPostInitManager::GetInstance().RunPostInit();
    VyDAMMainComp main;
    // A leftover position from earlier paging, which choosing a query must reset to 0.
    main.GetPaginator().SetFirstIndex(50);
    main.QuerySelected(12);
    EXPECT_EQ(main.GetPaginator().GetFirstIndex(), 0);
    EXPECT_EQ(main.GetPaginator().GetTotal(), 80);
    EXPECT_EQ(main.GetList().GetItems().size(), 3u);

    // The changed total of 999 is a decoy: a page change sends the count flag 0, so the 80 from
    // the first run has to stay.
    server_.SetAnswer(kExecuteBinaryQuery, SimAnswer::Data({SimValue::Array({}), I(999), SimValue::Array({})}));
    main.GetPaginator().SetFirstIndex(25);
    main.PageChanged(25);
    EXPECT_EQ(main.GetPaginator().GetTotal(), 80) << "the total stays";
    // Choosing the query runs it from row 0 with the count flag 1; the page change runs it from
    // row 25 with 0.
    EXPECT_EQ(QueryRuns(), (std::vector<std::wstring>{L"12,0,1,", L"12,25,0,"}));
}

TEST_F(DAMPanelTest, RefreshKeepsTheSelectionMadeOutsideThePanel)
{
    VyPostInitManager::GetInstance().RunPostInit();
    VyDAMMainComp main;
    main.QuerySelected(12);
    // An item of another type that is known to the cache but is not among the rows of the query.
    ZelItem* outside = CachedItem(SimServerRow::ServerObject(6, 77));
    // The second row, binary 503, used below as a selection that lies inside the list.
    ZelItem* listed = main.GetList().GetItems().at(1);

    // Nothing selected: the remembered selection (none yet).
    main.RefreshRequested(juce::ModifierKeys());
    // A selection outside the list: run with no id list (the query takes the selection) and keep it.
    ZelCurrentSelection::GetInstance().SetSelection({outside});
    main.RefreshRequested(juce::ModifierKeys());
    // A selection wholly in the list: the remembered one is the context.
    ZelCurrentSelection::GetInstance().SetSelection({listed});
    main.RefreshRequested(juce::ModifierKeys());
    ZelCurrentSelection::GetInstance().SetSelection({});
    main.RefreshRequested(juce::ModifierKeys());

    // The first run comes from choosing the query, the other four from the refreshes. Item 77
    // appears once it has been selected and stays while a listed item, and then nothing, is
    // selected; 503 never takes its place.
    EXPECT_EQ(QueryRuns(), (std::vector<std::wstring>{L"12,0,1,", L"12,0,1,", L"12,0,1,77", L"12,0,1,77",
                                                      L"12,0,1,77"}));
}

TEST_F(DAMPanelTest, CreatedBinariesJoinAndDeletedOnesLeaveTheList)
{
    VyPostInitManager::GetInstance().RunPostInit();
    VyDAMMainComp main;
    main.QuerySelected(12);
    // Both items arrive in one notification, but only the one created with type 16, like the
    // listed binaries, may join the list; item 611 of type 6 has to be left out.
    ZelItem* created = CachedItem(SimServerRow::ServerObject(16, 610).Text(3, L"new"));
    ZelItem* ei = CachedItem(SimServerRow::ServerObject(6, 611));
    ZelItemContainer::NotifyItemsAdded({created, ei});
    EXPECT_EQ(items_query_test::IdsOf(main.GetList().GetItems()), (std::vector<int>{501, 503, 504, 610}));
    // Names a binary from the middle of the list, so the check also shows that the order of the
    // remaining rows is kept.
    ZelItem* deleted = CachedItem(SimServerRow::ServerObject(16, 503));
    ZelItemContainer::NotifyItemsRemoved({deleted});
    EXPECT_EQ(items_query_test::IdsOf(main.GetList().GetItems()), (std::vector<int>{501, 504, 610}));
}

// Follows the status through a whole cycle: change the table layout, switch to thumbnails, close,
// reopen and switch back. The layout has to survive although no table is shown when the status is
// saved.
TEST_F(DAMPanelTest, TheStatusKeepsTheModeAndTheTableLayoutAcrossThumbnails)
{
    VyPostInitManager::GetInstance().RunPostInit();
    std::wstring tableStatus;
    std::wstring key;
    {
        // The component lives in its own block, because its destruction at the end is what saves
        // the status that is read below.
        VyDAMMainComp main;
        PumpMessages(20); // the display combo's first notification
        EXPECT_EQ(main.GetList().GetDisplayMode(), 0);
        EXPECT_TRUE(main.GetList().GetPreviewOnClick());
        key = main.GetStatusKey();
        EXPECT_EQ(key, L"VyDAMMainComponent");
        // An unusual width makes the saved layout differ from that of a fresh table, so a layout
        // that was not restored would show up at the end.
        main.GetList().GetTable()->getHeader().setColumnWidth(
            main.GetList().GetTable()->getHeader().getColumnIdOfIndex(0, true), 173);
        tableStatus = main.GetList().SaveStatus();
        // Combo id 2 stands for thumbnails and id 1 for the table, one above the list's display
        // modes 1 and 0. The synchronous notification means the switch is complete before the next
        // line checks it.
        main.GetDisplayCombo().setSelectedId(2, juce::sendNotificationSync);
        EXPECT_EQ(main.GetList().GetDisplayMode(), 1);
        EXPECT_EQ(main.GetSavedListStatus(), tableStatus) << "taken before the switch";
        EXPECT_EQ(main.SaveStatus(),
                  L"<DAMMainComponent DisplayModeViews=\"2\" ItemsListStatus=\"" + AsAttribute(tableStatus) + L"\"/>")
            << "no table layout in thumbnails";
    }
    // Read from the preference map, since the component that wrote it is gone. Parsing undoes the
    // attribute escaping, so the list status can be compared with the plain text further down.
    const std::unique_ptr<juce::XmlElement> saved = juce::parseXML(juce::String(preferences_[key].c_str()));
    ASSERT_NE(saved, nullptr) << "closing in thumbnails saves";
    EXPECT_EQ(saved->getIntAttribute("DisplayModeViews"), 2);
    EXPECT_EQ(saved->getStringAttribute("ItemsListStatus").toWideCharPointer(), tableStatus);

    VyDAMMainComp reopened; // restores at once: thumbnails
    EXPECT_EQ(reopened.GetDisplayCombo().getSelectedId(), 2);
    EXPECT_EQ(reopened.GetList().GetDisplayMode(), 1);
    PumpMessages(20);
    EXPECT_EQ(reopened.GetList().GetDisplayMode(), 1) << "the first notification keeps the restored mode";
    reopened.GetDisplayCombo().setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(reopened.GetList().GetDisplayMode(), 0);
    EXPECT_EQ(reopened.GetList().SaveStatus(), tableStatus) << "the stored list status is applied";
    // The layout now appears twice: escaped in the attribute as the stored copy, and unescaped as
    // a child element for the table on show.
    EXPECT_EQ(reopened.SaveStatus(), L"<DAMMainComponent DisplayModeViews=\"1\" ItemsListStatus=\"" +
                                         AsAttribute(tableStatus) + L"\">" + tableStatus + L"</DAMMainComponent>")
        << "in table mode the layout is a child";
}

TEST_F(DAMPanelTest, ARestoredStatusIsNotAppliedToTheListAndForeignTextIsIgnored)
{
    VyPostInitManager::GetInstance().RunPostInit();
    VyDAMMainComp main;
    PumpMessages(20);
    const std::wstring before = main.GetList().SaveStatus();
    // A different root element and text that is not XML must both leave the display combo at 1.
    main.RestoreStatus(L"<OTHER DisplayModeViews=\"2\"/>");
    main.RestoreStatus(L"not xml");
    EXPECT_EQ(main.GetDisplayCombo().getSelectedId(), 1);
    // The right root element with an unreadable mode: the mode is ignored, but the list status is
    // still taken over. The attributes are thus handled separately.
    main.RestoreStatus(L"<DAMMainComponent DisplayModeViews=\"x\" ItemsListStatus=\"kept\"/>");
    EXPECT_EQ(main.GetDisplayCombo().getSelectedId(), 1) << "unreadable mode";
    EXPECT_EQ(main.GetSavedListStatus(), L"kept");
    // Restoring only stores the list status; the table on show keeps its layout. The previous test
    // shows the stored one being applied on the switch back to table mode.
    EXPECT_EQ(main.GetList().SaveStatus(), before);
}

class DAMPanelImportTest : public dam_test::DamServerTest
{
};

TEST_F(DAMPanelImportTest, AnImportFromTheButtonLoadsTheQueriesAgain)
{
    // 1050 is the privilege that enables the import button, as the first panel test shows.
    dam_test::grantedPrivileges = {1050, 1129};
    server_.SetAnswer(kGetBinaryQueries, BinaryQueriesAnswer());
    server_.SetAnswer(dam_test::kImportBinaries, ImportedAs(901));
    VyPostInitManager::GetInstance().RunPostInit();
    VyDAMMainComp main;
    // The new component has already loaded the queries once, and the later counts build on that
    // one request.
    ASSERT_EQ(server_.Journal().RequestsForCode(kGetBinaryQueries).size(), 1u);

    const auto editable = WritePng("logo.png", 40);
    ScriptedModalService modal;
    modal.AnswerDialog([](VyJuceDialogComponent& dialog) { ScriptedModalService::PressButton(dialog, "btCancel"); });
    // buttonClicked() is called directly and would run for a disabled button too, so the enabled
    // state is checked separately.
    ASSERT_TRUE(main.GetImportButton().isEnabled());
    main.buttonClicked(&main.GetImportButton());
    // Lets pending messages run first, so that a reload posted for later would be counted as well.
    PumpMessages(20);
    EXPECT_EQ(server_.Journal().RequestsForCode(kGetBinaryQueries).size(), 1u) << "cancelled: nothing reloaded";

    // Queued before the click, because the dialog is answered while buttonClicked() runs. The
    // steps fill in a name, the editable file and its type, and choose the same file for the
    // exchange.
    modal.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        dam_test::ChildNamed<juce::TextEditor>(dialog, "edBinaryName").setText("Logo", false);
        ScriptedModalService::PressButton(dialog, "tbOpcEditFile");
        // Notifies synchronously, so the dialog has taken in the file before the type is chosen
        // and OK is pressed.
        dam_test::ChildNamed<juce::FilenameComponent>(dialog, "mFilenameCmp")
            .setCurrentFile(juce::File(juce::String(editable.string())), false, juce::sendNotificationSync);
        dam_test::ChildNamed<juce::ComboBox>(dialog, "cmbFileType").setSelectedId(dam_test::kImages, juce::sendNotificationSync);
        ScriptedModalService::PressButton(dialog, "tbOpcExcFile");
        ScriptedModalService::PressButton(dialog, "tbOpcExcSameFile");
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    main.buttonClicked(&main.GetImportButton());
    PumpMessages(20);
    // One import for two clicks: the cancelled dialog sent none.
    EXPECT_EQ(server_.Journal().RequestsForCode(dam_test::kImportBinaries).size(), 1u);
    EXPECT_EQ(server_.Journal().RequestsForCode(kGetBinaryQueries).size(), 2u) << "reloaded after the import";
}
} // namespace
