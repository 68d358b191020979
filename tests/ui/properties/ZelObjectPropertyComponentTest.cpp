// The object property component against the simulated server: the kinds it offers, its status,
// what a selection shows on each tab, and the filter applied again after a commit.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "ui/browser/ZelImagePreviewComponent.h"
#include "ui/properties/ObjectPropertyTestSupport.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/properties/ZelObjectPropertyComponent.h"
#include "ui/properties/ZelPropertyComponent.h"
#include "ui/properties/ZelTextPropertyComponent.h"
#include "ui/properties/sheets/ZelObjectProperty.h"

namespace object_property_component_test {

using namespace object_property_test;

// Operator code 12 is the entry the operator selector shows as "Contain" for text editors, so a
// name filter set to it looks for its text anywhere in the name.
constexpr int kContains = 12;

// Records the sheets the component reports, as their titles ("-" for none).
class KindRecorder final : public ZelObjectPropertyComponent::ObjectPropertyListener
{
public:
    // Copies the title at the moment of the call instead of keeping the sheet pointer, so the
    // recorded list can be compared later whatever has become of the sheet. A null sheet is
    // recorded as "-", which keeps the number of calls readable from the size of the list.
    void ObjectTypeChanged(ZelObjectProperty* sheet) override
    {
        titles.push_back(sheet != nullptr ? Utf16ToUtf8(sheet->GetTitle()) : "-");
    }
    std::vector<std::string> titles;
};

class ObjectPropertyComponentTest : public ObjectPropertyTest
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone. The macro makes
        // this one return too, so the script is not installed on a fixture that is half set up.
        ASSERT_NO_FATAL_FAILURE(ObjectPropertyTest::SetUp());
        // The libraries whose name holds the text of every name condition.
        server_.SetScript(kGetLibraries, [this](const SimRequest& request) {
            std::vector<SimValue> found;
            for (const auto& [id, name] : libraries_) {
                // Starts out true and is narrowed by each name row, so several conditions are
                // joined with AND and a request without parameters or rows finds all libraries.
                // Rows of another length or for another key are ignored. The comparison is a
                // case-sensitive substring search: "Deportes" finds 31 and 33 but not 32.
                bool matches = true;
                if (request.params && !request.params->items.empty())
                    for (const SimValue& row : request.params->items[0].items)
                        if (row.items.size() == 7 && row.items[6].narrow == "l.NAME")
                            matches = matches && name.find(row.items[4].text) != std::wstring::npos;
                // The script reads libraries_ at each request, not when it is installed, so a test
                // can add a library halfway and see it in the next search.
                if (matches)
                    found.push_back(LibraryRow(id, name, 0).ToValue());
            }
            return ListAnswer(found);
        });
    }

    static std::vector<std::string> ComboItems(juce::ComboBox& combo)
    {
        // Joins id and text in combo order, for example "7:Document", so one comparison covers the
        // ids, the wording and the order.
        std::vector<std::string> items;
        for (int i = 0; i < combo.getNumItems(); ++i)
            items.push_back(std::to_string(combo.getItemId(i)) + ":" + combo.getItemText(i).toStdString());
        return items;
    }

    static std::vector<int> ListedIds(ZelObjectPropertyComponent& component)
    {
        // Keeps the order of the list, so the expected ids below also pin the order in which the
        // rows stand.
        std::vector<int> ids;
        for (const ZelItem* item : component.GetItemsList().GetItems())
            ids.push_back(item->GetId());
        return ids;
    }

    static std::vector<int> ShownIds(ZelObjectPropertyComponent& component)
    {
        // Reads the item panel behind the Properties tab, whichever tab is current, so tests can
        // check it without switching.
        std::vector<int> ids;
        for (const ZelItem* item : component.GetItemPanel().GetItems())
            ids.push_back(item->GetId());
        return ids;
    }

    // The ids of the items whose preview was asked for.
    std::vector<int> DownloadedIds()
    {
        // The journal keeps requests for the whole test, so ids add up in the order asked for and
        // a repeated download would show as a repeated id. The item id is the first parameter of
        // the request.
        std::vector<int> ids;
        for (const SimRequest& request : server_.Journal().RequestsForCode(kDownloadPreview))
            ids.push_back(static_cast<int>(request.params->items.at(0).number));
        return ids;
    }

    // The status texts stored, as "key = text".
    std::vector<std::string> StoredTexts()
    {
        // In the first row of a stored preference, column 11 holds the key and column 6 the text.
        // The journal's order is kept, because one test checks which status is stored first.
        std::vector<std::string> texts;
        for (const SimRequest& request : server_.Journal().RequestsForCode(kSetPreference)) {
            const SimValue& row = request.params->items.at(0).items.at(0);
            texts.push_back(Utf16ToUtf8(row.items.at(11).text) + " = " + Utf16ToUtf8(row.items.at(6).text));
        }
        return texts;
    }

    void Login(bool standalone, bool privileged)
    {
        // Must run before the component is made in the tests below, which expect the offered kinds
        // right after construction. It can add the privilege but not take it away, so a test that
        // logs in repeatedly has to reset the grants itself.
        ZelLoginData::GetInstance().GetAttachedInterface()->SetStandalone(standalone);
        if (privileged)
            Grant(kObjectProperties);
    }

    // The first name is contained in the third but not in the second, so a search for "Deportes"
    // has two hits and one miss.
    std::vector<std::pair<int, std::wstring>> libraries_{{31, L"Deportes"}, {32, L"Portadas"}, {33, L"Deportes B"}};
};

TEST_F(ObjectPropertyComponentTest, DocumentsAndLibrariesAreOfferedOnlyToAServerUserWithThePrivilege)
{
    struct Case
    {
        const char* name;
        bool standalone;
        bool privileged;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases{{"server user with 1087", false, true, {"7:Document", "8:Library"}},
                                  {"server user without 1087", false, false, {}},
                                  {"working without the server", true, true, {}}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Login adds to the grants, so without this reset the privilege of the first case would
        // carry over into the second, which expects an empty combo.
        grants = {};
        Login(row.standalone, row.privileged);
        ZelObjectPropertyComponent component(nullptr);
        EXPECT_EQ(ComboItems(component.GetKindCombo()), row.items);
        // JUCE reports id 0 when no entry is selected, so the kinds are offered without one being
        // chosen in advance. The list's item kind of 0 below agrees with that.
        EXPECT_EQ(component.GetKindCombo().getSelectedId(), 0);
        EXPECT_EQ(component.GetKindCombo().getTextWhenNoChoicesAvailable(), "(no choices)");
        EXPECT_EQ(component.GetKindLabel().getText(), "Object:");
        EXPECT_EQ(component.GetTabs().getTabNames(), juce::StringArray({"Filter", "Properties", "Preview"}));
        EXPECT_EQ(component.GetTabs().getCurrentTabIndex(), ZelObjectPropertyComponent::kFilterTab);
        EXPECT_EQ(component.getComponentID(), "ObjectProperty");
        EXPECT_EQ(component.GetItemsList().GetItemKind(), 0);
    }
    // The journal covers all three components made in the loop, so neither building nor destroying
    // them may have asked for a stored status.
    EXPECT_TRUE(server_.Journal().RequestsForCode(kGetPreference).empty()) << "status handling is off at first";
}

TEST_F(ObjectPropertyComponentTest, TheKindRowStandsAboveTheTabsDividerAndListSharingTheRest)
{
    Login(false, true);
    ZelObjectPropertyComponent component(nullptr);
    // Reads the bounds afresh at each call, so the same five rectangles can be compared after a
    // resize and after a restored status.
    const auto bounds = [&] {
        return std::vector<juce::Rectangle<int>>{component.GetKindLabel().getBounds(),
                                                 component.GetKindCombo().getBounds(),
                                                 component.GetTabs().getBounds(), component.GetDivider().getBounds(),
                                                 component.GetItemsList().getBounds()};
    };
    EXPECT_EQ(component.getBounds(), juce::Rectangle<int>(0, 0, 600, 400));
    // With margins of 8 the width is 600 - 16 = 584. The kind row ends at 32 and the tabs start at
    // 40, which leaves 400 - 40 - 8 = 352 in height. Less the divider's 8 that is 344, or 172 for
    // each half.
    EXPECT_EQ(bounds(), (std::vector<juce::Rectangle<int>>{{8, 8, 72, 24},
                                                          {64, 8, 528, 24},
                                                          {8, 40, 584, 172},
                                                          {8, 212, 584, 8},
                                                          {8, 220, 584, 172}}))
        << "the tabbed area and the list share the rest half and half around an 8-pixel divider";

    component.setSize(300, 500);
    // The halves follow the new height: 500 - 48 - 8 = 444, so 222 each. The label keeps its 72
    // pixels and the combo takes up the change in width.
    EXPECT_EQ(bounds(), (std::vector<juce::Rectangle<int>>{{8, 8, 72, 24},
                                                          {64, 8, 228, 24},
                                                          {8, 40, 284, 222},
                                                          {8, 262, 284, 8},
                                                          {8, 270, 284, 222}}));

    component.RestoreStatus(L"<OBJECTPROPERTYCOMP dividerPos=\"100\"/>");
    // The divider position counts from the top of the tabbed area, so 100 puts the divider at 40 +
    // 100 = 140. The list starts at 148 and takes what remains down to the margin, 492 - 148 =
    // 344.
    EXPECT_EQ(bounds(), (std::vector<juce::Rectangle<int>>{{8, 8, 72, 24},
                                                          {64, 8, 228, 24},
                                                          {8, 40, 284, 100},
                                                          {8, 140, 284, 8},
                                                          {8, 148, 284, 344}}))
        << "a restored divider position lays the three out again at once";
}

TEST_F(ObjectPropertyComponentTest, TheRestoredStatusChoosesTheKindAndLayoutAndDestructionStoresIt)
{
    Login(false, true);
    // Has to be in place before SetStatusActive, which is the call that fetches the stored status
    // and applies it.
    server_.SetAnswer(kGetPreference,
                      StoredStatus(L"ObjectProperty", L"<OBJECTPROPERTYCOMP itemType=\"8\" splitProp=\"120.0\" "
                                                      L"splitFilter=\"90.0\" dividerPos=\"0\"/>"));
    // Declared outside the block so that it outlives the component, which keeps a pointer to it as
    // listener.
    KindRecorder kinds;
    {
        ZelObjectPropertyComponent component(nullptr);
        component.AddObjectPropertyListener(&kinds);
        EXPECT_TRUE(kinds.titles.empty()) << "nothing chosen yet";
        // Remembered before the status is applied, because the stored dividerPos of 0 must leave
        // this value as it is.
        const int divider = component.GetDividerPosition();
        component.SetStatusActive(true);

        EXPECT_EQ(component.GetKindCombo().getSelectedId(), 8);
        EXPECT_EQ(component.GetItemsList().GetItemKind(), 8);
        EXPECT_EQ(component.GetFilter().getComponentID(), "ObjectFilterComponent(8)");
        ASSERT_EQ(component.GetFilter().GetEditors().size(), 2u);
        EXPECT_EQ(component.GetFilter().GetEditors()[0]->GetProperty().GetKey(), "l.NAME");
        // A single entry shows that restoring the kind notifies the listeners once, although
        // combo, list and filter all change with it.
        EXPECT_EQ(kinds.titles, (std::vector<std::string>{"Library"}));
        EXPECT_DOUBLE_EQ(component.GetItemPanel().GetLabelWidth(), 120.0);
        EXPECT_DOUBLE_EQ(component.GetFilter().GetFilterPanel().GetLabelWidth(), 90.0);
        EXPECT_EQ(component.GetDividerPosition(), divider) << "dividerPos 0 leaves the divider";

        // A later listener hears about the chosen kind at once; a listener is added once.
        KindRecorder late;
        component.AddObjectPropertyListener(&late);
        component.AddObjectPropertyListener(&late);
        // Each of the two add calls tells all listeners once. Had the second call registered the
        // listener twice, it would have heard the title three times.
        EXPECT_EQ(late.titles, (std::vector<std::string>{"Library", "Library"}));
        // One notification came from the restored kind and one from each of the two add calls, so
        // 1 + 2 = 3.
        EXPECT_EQ(kinds.titles.size(), 3u) << "every listener is told";
        // The late listener is declared after the component and so is destroyed before it. Without
        // the removal the component would be left with a pointer to a dead object.
        component.RemoveObjectPropertyListener(&late);

        component.RestoreStatus(L"<OBJECTPROPERTYCOMP dividerPos=\"150\"/>");
        EXPECT_EQ(component.GetDividerPosition(), 150);
        EXPECT_EQ(component.GetKindCombo().getSelectedId(), 8) << "a missing itemType keeps the kind";

        // Another root, no XML, or a kind the combo does not offer change nothing but the panels.
        component.RestoreStatus(L"<OBJECTFILTERCOMPONENT itemType=\"7\"/>");
        component.RestoreStatus(L"itemType=7");
        EXPECT_EQ(component.GetKindCombo().getSelectedId(), 8);
        component.RestoreStatus(L"<OBJECTPROPERTYCOMP itemType=\"5\"/>");
        EXPECT_EQ(component.GetItemsList().GetItemKind(), 8);
        // Still 3, so none of the four RestoreStatus calls since then has told the listeners about
        // a kind.
        EXPECT_EQ(kinds.titles.size(), 3u);
    }
    // Read after the block has closed, since the component stores its status in its destructor.
    const std::vector<std::string> stored = StoredTexts();
    ASSERT_GE(stored.size(), 2u);
    // The stored text mixes both sources: kind and label widths come from the status fetched
    // first, the divider from the later restore to 150.
    EXPECT_EQ(stored[0],
              "ObjectProperty = <OBJECTPROPERTYCOMP itemType=\"8\" splitProp=\"120.0\" splitFilter=\"90.0\" "
              "dividerPos=\"150\"/>");
    // A search with rfind limited to position 0 is a starts-with test. It pins the key and the
    // root element and leaves the column details of the layout open.
    EXPECT_EQ(stored[1].rfind("ObjectProperty/ZelItemsList(8)(0)(0) = <ITEMLISTLAYOUT>", 0), 0u)
        << "the list's status follows the component's: " << stored[1];
}

TEST_F(ObjectPropertyComponentTest, ASelectionShowsItsPropertiesAndLoadsThePreviewOnlyOnItsTab)
{
    Login(false, true);
    ZelObjectPropertyComponent component(nullptr);
    // The synchronous notification makes the component react before the call returns, so the test
    // can go on without running a message loop.
    component.GetKindCombo().setSelectedId(8, juce::sendNotificationSync);
    component.GetFilter().ApplyFilter();
    // No operator has been set on the name filter, so the search carries no name condition and all
    // three libraries are listed.
    ASSERT_EQ(ListedIds(component), (std::vector<int>{31, 32, 33}));

    ASSERT_TRUE(component.GetItemsList().SelectItemById(32));
    EXPECT_EQ(ShownIds(component), (std::vector<int>{32}));
    EXPECT_TRUE(DownloadedIds().empty()) << "the Filter tab loads no preview";

    component.GetTabs().setCurrentTabIndex(ZelObjectPropertyComponent::kPreviewTab);
    EXPECT_EQ(DownloadedIds(), (std::vector<int>{32})) << "switching to Preview loads it";

    ASSERT_TRUE(component.GetItemsList().SelectItemById(31));
    // SelectItemById adds to the selection instead of replacing it, and the items are shown in
    // list order, not in the order they were selected.
    EXPECT_EQ(ShownIds(component), (std::vector<int>{31, 32}));
    EXPECT_EQ(DownloadedIds(), (std::vector<int>{32})) << "two selected: no preview item";
    // Id 0 belongs to no item and clears the selection. Without this step 33 would join 31 and 32,
    // and a multiple selection loads no preview.
    component.GetItemsList().SelectItemById(0);
    ASSERT_TRUE(component.GetItemsList().SelectItemById(33));
    EXPECT_EQ(DownloadedIds(), (std::vector<int>{32, 33})) << "on the Preview tab the selection loads at once";

    // Applying the filter empties the Properties tab until an item is selected again.
    component.GetFilter().ApplyFilter();
    EXPECT_TRUE(component.GetItemPanel().GetItems().empty());
    EXPECT_TRUE(component.GetItemPanel().IsEmpty());

    // Another kind empties the panels and switches the list.
    ASSERT_TRUE(component.GetItemsList().SelectItemById(31));
    component.GetKindCombo().setSelectedId(7, juce::sendNotificationSync);
    EXPECT_TRUE(component.GetItemPanel().GetItems().empty());
    EXPECT_EQ(component.GetItemsList().GetItemKind(), 7);
    // Changing the kind does not search by itself, so the list stays empty until the filter is
    // applied.
    EXPECT_TRUE(component.GetItemsList().GetItems().empty());
    EXPECT_EQ(component.GetFilter().getComponentID(), "ObjectFilterComponent(7)");
}

TEST_F(ObjectPropertyComponentTest, AfterACommitTheNextSwitchToFilterAppliesItAgainAndSelectsTheSameItem)
{
    Login(false, true);
    Grant(kChangeLibraries);
    // Gives the commit below an answer without any rows, which the component takes as success and
    // marks the filter as stale.
    server_.SetAnswer(kSetProperty, SimAnswer::Data({}));
    ZelObjectPropertyComponent component(nullptr);
    component.GetKindCombo().setSelectedId(8, juce::sendNotificationSync);
    // The pointer is used again near the end of the test, so the kind must not change in between,
    // because another kind has its own filter editors.
    ZelPropertyComponent* nameFilter = component.GetFilter().GetEditors().at(0);
    nameFilter->SetFilterOperator(kContains);
    nameFilter->SetValueText(L"Deportes", {});
    component.GetFilter().ApplyFilter();
    ASSERT_EQ(ListedIds(component), (std::vector<int>{31, 33}));
    ASSERT_TRUE(component.GetItemsList().SelectItemById(33));

    component.GetTabs().setCurrentTabIndex(ZelObjectPropertyComponent::kPropertiesTab);
    std::vector<ZelPropertyComponent*> editors;
    component.GetItemPanel().GetEditors(editors);
    ASSERT_FALSE(editors.empty());
    auto& name = dynamic_cast<ZelTextPropertyComponent&>(*editors[0]);
    // Setting the text without a notification leaves the commit to the Return key handler called
    // next, so exactly one property request is expected.
    name.GetBody().GetEditor().setText("Deportes C", juce::dontSendNotification);
    name.GetBody().textEditorReturnKeyPressed(name.GetBody().GetEditor());
    ASSERT_EQ(server_.Journal().CountForCode(kSetProperty), 1);
    EXPECT_TRUE(component.IsFilterStale());
    // A new match for "Deportes" that did not exist at the first search. Its appearance in the
    // list proves that the server was asked again and the old result not merely shown once more.
    libraries_.push_back({34, L"Deportes D"});

    component.GetTabs().setCurrentTabIndex(ZelObjectPropertyComponent::kFilterTab);
    EXPECT_FALSE(component.IsFilterStale());
    const std::vector<SimRequest> searches = server_.Journal().RequestsForCode(kGetLibraries);
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[1].params->items.at(0), searches[0].params->items.at(0)) << "the same conditions";
    // The script's own table is not changed by the commit, so 33 is still "Deportes B" there and
    // matches as before, joined by the new 34.
    EXPECT_EQ(ListedIds(component), (std::vector<int>{31, 33, 34}));
    ASSERT_NE(component.GetItemsList().GetSelectedItem(), nullptr);
    // Applying a filter clears the list's selection and the item panel, so finding 33 in both
    // means the component selected it again after the search.
    EXPECT_EQ(component.GetItemsList().GetSelectedItem()->GetId(), 33);
    EXPECT_EQ(ShownIds(component), (std::vector<int>{33}));

    // Switching back and forth without a commit searches nothing; without conditions a commit
    // leads to no search either.
    component.GetTabs().setCurrentTabIndex(ZelObjectPropertyComponent::kPropertiesTab);
    component.GetTabs().setCurrentTabIndex(ZelObjectPropertyComponent::kFilterTab);
    EXPECT_EQ(server_.Journal().CountForCode(kGetLibraries), 2);
    // Code 19 is the operator that leaves a filter unused, so the name condition drops out and the
    // next search lists all libraries.
    nameFilter->SetFilterOperator(19);
    component.GetFilter().ApplyFilter();
    ASSERT_TRUE(component.GetItemsList().SelectItemById(31));
    // The editors collected earlier belong to the item shown then. Clearing the vector makes sure
    // that the first entry is an editor of item 31.
    editors.clear();
    component.GetItemPanel().GetEditors(editors);
    auto& other = dynamic_cast<ZelTextPropertyComponent&>(*editors[0]);
    other.GetBody().GetEditor().setText("Deportes E", juce::dontSendNotification);
    other.GetBody().textEditorReturnKeyPressed(other.GetBody().GetEditor());
    EXPECT_TRUE(component.IsFilterStale());
    // The Filter tab is already current here, and JUCE ignores a switch to the current tab. Going
    // to Properties first makes the next line a real change.
    component.GetTabs().setCurrentTabIndex(ZelObjectPropertyComponent::kPropertiesTab);
    component.GetTabs().setCurrentTabIndex(ZelObjectPropertyComponent::kFilterTab);
    EXPECT_FALSE(component.IsFilterStale());
    // The three searches are the first filter, its repetition after the commit and the explicit
    // one without conditions. The last switch clears the stale mark without sending a request.
    EXPECT_EQ(server_.Journal().CountForCode(kGetLibraries), 3);
}

} // namespace object_property_component_test
