// The filter component against the simulated server: loading, applying, saving and deleting saved
// filters, and the component's status kept as a user preference.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "testing/SimEventLog.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/properties/PropertySheetTestSupport.h"
#include "ui/properties/ZelObjectFilterComponent.h"
#include "ui/properties/ZelPropertyComponent.h"
#include "ui/properties/ZelPropertyPanel.h"
#include "ui/properties/sheets/ZelObjectProperty.h"

namespace object_filter_test {

using namespace property_sheet_test;

constexpr int kLoadFilter = 191;
constexpr int kSaveFilter = 192;
constexpr int kDeleteFilter = 193;
constexpr int kGetPreference = 95;
constexpr int kSetPreference = 96;
constexpr int kLibraryKind = 8;

// A sheet with three filter fields that records each search's conditions as "key op value/second".
class RecordingSheet final : public ZelObjectProperty
{
public:
    // The order of the fields fixes the editor indexes used throughout the tests: 0 is the name, 1
    // the pages and 2 the owner.
    RecordingSheet()
    {
        AddFilterField(ZelProperty(ZelProperty::TextType, L"Name", "Lib.Name", true, std::wstring(), true, false));
        AddFilterField(ZelProperty(ZelProperty::IntegerType, L"Pages", "Lib.Pages", true, 0, true, false));
        AddFilterField(ZelProperty(ZelProperty::TextType, L"Owner", "Lib.Owner", true, std::wstring(), true, false));
    }
    int GetKind() const override { return kLibraryKind; }
    std::wstring GetTitle() const override { return title; }
    // Records the conditions and leaves the list alone. A search without conditions still adds an
    // empty entry, so the tests can tell it from no search at all.
    void Search(const std::vector<ZelFilterCondition>& conditions, VyItemsList&) override
    {
        std::vector<std::string> lines;
        // For example, key Lib.Pages with operator 10 and the values 2 and 7 becomes "Lib.Pages 10
        // 2/7". A missing second value leaves nothing after the slash.
        for (const ZelFilterCondition& c : conditions)
            lines.push_back(c.key + " " + std::to_string(c.operatorCode) + " " + Utf16ToUtf8(c.value) + "/" +
                            Utf16ToUtf8(c.secondValue));
        searches.push_back(lines);
    }

    std::wstring title = L"Libraries";
    std::vector<std::vector<std::string>> searches;
};

// An SDDefFilter row: line id, operator, key, value, second value.
SimValue Line(int lineId, int op, std::string key, std::wstring value, std::wstring second = {})
{
    return SimValue::Array({I(lineId), SimValue::Empty(), I(op), SimValue::CString(std::move(key)),
                            S(std::move(value)), S(std::move(second))});
}

// An SDFilter row: id, name, default and hidden flags, lines.
SimValue Filter(int id, std::wstring name, bool isDefault, bool hidden, std::vector<SimValue> lines = {})
{
    // 27 is the user id of the fixture's fake login, and the kind is the one that RecordingSheet
    // reports.
    return SimValue::Array({I(id), S(std::move(name)), I(27), I(kLibraryKind), B(isDefault), B(hidden),
                            SimValue::Array(std::move(lines))});
}

// A line as the client sends it: the line id not set.
SimValue SentLine(int op, std::string key, std::wstring value, std::wstring second = {})
{
    // Differs from Line in the first element alone: a line being saved has no id yet, while a
    // loaded one does.
    return SimValue::Array({SimValue::Empty(), SimValue::Empty(), I(op), SimValue::CString(std::move(key)),
                            S(std::move(value)), S(std::move(second))});
}

class ObjectFilterTest : public PropertySheetTest
{
protected:
    void SetUp() override
    {
        PropertySheetTest::SetUp();
        // An empty list means that no status is stored. Tests that restore one replace this answer
        // before they create the component.
        server_.SetAnswer(kGetPreference, SimAnswer::Data({SimValue::Array({})}));
        server_.SetAnswer(kSetPreference, SimAnswer::Data({}));
        server_.SetAnswer(kDeleteFilter, SimAnswer::Data({}));
    }

    // Returns the requests since the start of the test, so the expected counts below add up across
    // its steps.
    std::vector<SimRequest> Requests(int code) { return server_.Journal().RequestsForCode(code); }

    // The combo's items as "id:text".
    static std::vector<std::string> ComboItems(juce::ComboBox& combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo.getNumItems(); ++i)
            items.push_back(std::to_string(combo.getItemId(i)) + ":" + combo.getItemText(i).toStdString());
        return items;
    }

    // Each editor as "key op value/second".
    static std::vector<std::string> EditorStates(ZelObjectFilterComponent& filter)
    {
        // Reads what the editors hold now, in field order, whether or not they would yield a
        // condition. Operator 19 is the unused state.
        std::vector<std::string> states;
        for (ZelPropertyComponent* editor : filter.GetEditors())
            states.push_back(editor->GetProperty().GetKey() + " " + std::to_string(editor->GetFilterOperator()) + " " +
                             Utf16ToUtf8(editor->GetProperty().GetValueText()) + "/" +
                             Utf16ToUtf8(editor->GetProperty().GetSecondValueText()));
        return states;
    }

    static void SetEditor(ZelObjectFilterComponent& filter, std::size_t index, int op, const std::wstring& value)
    {
        // Sets the operator and the first value and leaves the second value empty.
        filter.GetEditors().at(index)->SetFilterOperator(op);
        filter.GetEditors().at(index)->SetValueText(value, {});
    }

    // Runs the message loop for 50 ms, which is how posted clicks and other asynchronous updates
    // get handled.
    static void Dispatch() { juce::MessageManager::getInstance()->runDispatchLoopUntil(50); }
    // A click arrives as a message.
    static void Click(juce::Button& button)
    {
        // triggerClick posts a message and returns at once, so without the dispatch the button's
        // handler would not have run when the test goes on.
        button.triggerClick();
        Dispatch();
    }

    // The list and the sheet belong to the fixture, so they outlive a filter component created in
    // a test body, including the saving it may do in its destructor.
    VyItemsList list_{kLibraryKind, 0, 0, nullptr};
    RecordingSheet sheet_;
};

TEST_F(ObjectFilterTest, LoadingListsVisibleFiltersByIdAndTheLastDefaultWins)
{
    // Ids arrive as 5, 3, 9, 5. Row 5 is flagged as default, then row 9 is, so 9 is the default in
    // the end. The second row 5 replaces the first along with its flag, and 9 is hidden, which
    // leaves 3 and 5 for the combo.
    server_.SetAnswer(kLoadFilter, ListAnswer({Filter(5, L"Beta", true, false), Filter(3, L"Zeta", false, false),
                                               Filter(9, L"Libraries", true, true), Filter(5, L"Beta 2", false, false)}));
    ZelObjectFilterComponent filter(&list_);
    // Setting the sheet creates one editor per field and loads the saved filters of its kind,
    // which accounts for the single request checked below.
    filter.SetObjectProperty(&sheet_);

    // The sheet's kind is part of the component id. The status key is built from that id, so each
    // kind keeps its own stored status.
    EXPECT_EQ(filter.getComponentID(), "ObjectFilterComponent(8)");
    EXPECT_EQ(ComboItems(filter.GetFilterCombo()), (std::vector<std::string>{"3:Zeta", "5:Beta 2"}))
        << "ascending id, hidden left out, the later row of id 5 replaced the earlier";
    EXPECT_EQ(filter.GetDefaultFilterId(), 9);
    EXPECT_FALSE(filter.GetFilterManager().GetFilters().at(5).isDefault);
    EXPECT_EQ(filter.GetEditors().size(), 3u);

    const std::vector<SimRequest> loads = Requests(kLoadFilter);
    ASSERT_EQ(loads.size(), 1u);
    // The request names the user, the kind and a false flag, in that order.
    EXPECT_EQ(loads[0].params->items.at(0), I(27));
    EXPECT_EQ(loads[0].params->items.at(1), I(kLibraryKind));
    EXPECT_EQ(loads[0].params->items.at(2), B(false));

    // A failed load empties the map and the combo, without a report; no sheet loads nothing.
    server_.SetAnswer(kLoadFilter, SimAnswer::Error(12, L"no filters"));
    // Setting the same sheet again loads again, which makes this the second request.
    filter.SetObjectProperty(&sheet_);
    EXPECT_TRUE(ComboItems(filter.GetFilterCombo()).empty());
    EXPECT_EQ(filter.GetDefaultFilterId(), 0);
    EXPECT_TRUE(recorder_.Reports().empty());
    filter.SetObjectProperty(nullptr);
    EXPECT_EQ(filter.getComponentID(), "ObjectFilterComponent");
    // Still two, so clearing the sheet sent nothing. The component id has lost its kind suffix as
    // well.
    EXPECT_EQ(Requests(kLoadFilter).size(), 2u);
}

TEST_F(ObjectFilterTest, ChoosingAFilterFillsTheEditorsFromTheFirstMatchingLineAndSearches)
{
    // The first line for Lib.Name wins, giving 12 with "ab", and the later 6 with "zz" is ignored.
    // Lib.Unknown has no editor and is dropped. Lib.Pages takes both of its values, 2 and 7.
    server_.SetAnswer(kLoadFilter,
                      ListAnswer({Filter(3, L"Mine", false, false,
                                         {Line(1, 12, "Lib.Name", L"ab"), Line(2, 6, "Lib.Name", L"zz"),
                                          Line(3, 6, "Lib.Unknown", L"x"), Line(4, 10, "Lib.Pages", L"2", L"7")}),
                                  Filter(4, L"Empty", false, false)}));
    ZelObjectFilterComponent filter(&list_);
    filter.SetObjectProperty(&sheet_);
    // The owner editor is given a value beforehand to prove that choosing a filter resets the
    // editors it has no line for, rather than leaving them alone.
    SetEditor(filter, 2, 6, L"ana");

    filter.GetFilterCombo().setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(filter.GetCurrentFilterId(), 3);
    EXPECT_EQ(EditorStates(filter),
              (std::vector<std::string>{"Lib.Name 12 ab/", "Lib.Pages 10 2/7", "Lib.Owner 19 /"}));
    ASSERT_EQ(sheet_.searches.size(), 1u);
    EXPECT_EQ(sheet_.searches[0], (std::vector<std::string>{"Lib.Name 12 ab/", "Lib.Pages 10 2/7"}))
        << "an editor at Unused gives no condition";
    EXPECT_TRUE(filter.HasConditions());

    // A filter without lines puts every editor at Unused; the search has no conditions.
    filter.GetFilterCombo().setSelectedId(4, juce::sendNotificationSync);
    // A cleared integer editor reads as 0/0 and a cleared text editor as empty, so the operator,
    // not the value, tells that an editor is unused.
    EXPECT_EQ(EditorStates(filter), (std::vector<std::string>{"Lib.Name 19 /", "Lib.Pages 19 0/0", "Lib.Owner 19 /"}));
    // The previous search had two conditions, so an empty last entry proves that choosing this
    // filter ran a new one.
    EXPECT_TRUE(sheet_.searches.back().empty());
    EXPECT_FALSE(filter.HasConditions());

    // An unknown id changes nothing; the apply button forgets the current filter.
    SetEditor(filter, 0, 13, L"x");
    // Id 77 is not among the loaded filters. The manager is called directly because the combo has
    // no such entry to choose.
    filter.GetFilterManager().ApplyToEditors(77, filter.GetEditors());
    EXPECT_EQ(EditorStates(filter)[0], "Lib.Name 13 x/");
    // Applying searches with what the editors hold, which need no longer match a saved filter, so
    // both the current id and the combo's selection go back to 0.
    Click(filter.GetApplyButton());
    EXPECT_EQ(filter.GetCurrentFilterId(), 0);
    EXPECT_EQ(filter.GetFilterCombo().getSelectedId(), 0);
    EXPECT_EQ(sheet_.searches.back(), (std::vector<std::string>{"Lib.Name 13 x/"}));
}

TEST_F(ObjectFilterTest, ANamedSaveSendsTheUsedEditorsAndSelectsTheNewFilterOnce)
{
    server_.SetAnswer(kLoadFilter, ListAnswer({Filter(3, L"Old", false, false)}));
    ZelObjectFilterComponent filter(&list_);
    filter.SetObjectProperty(&sheet_);
    // Without a notification the combo shows "Old" but the filter is not applied and no search
    // runs. The name dialog later starts from that text, and the single search counted at the end
    // stays meaningful.
    filter.GetFilterCombo().setSelectedId(3, juce::dontSendNotification);
    // Editors 0 and 2 get operators while editor 1 stays unused, so the saved filter must have two
    // lines and skip the pages.
    SetEditor(filter, 0, 12, L"ab");
    SetEditor(filter, 2, 6, L"ana");

    ScriptedModalService modal;
    // Cancelled: nothing is sent. An empty name: the warning, the dialog stays open.
    modal.Answer(0);
    Click(filter.GetSaveButton());
    EXPECT_TRUE(Requests(kSaveFilter).empty());
    // Answers are scripted before the click that uses them, in order. This click uses two: the
    // handler that empties the name and presses OK, then the answer to the warning.
    modal.AnswerDialog([](VyJuceDialogComponent& dialog) {
        for (juce::Component* child : dialog.getChildren())
            if (child->getName() == "teTemplateName")
                dynamic_cast<juce::TextEditor*>(child)->setText("", false);
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    modal.Answer(1);
    Click(filter.GetSaveButton());
    EXPECT_TRUE(Requests(kSaveFilter).empty());
    // The three requests are the cancelled dialog, the second dialog and the warning it raised, so
    // indexes 1 and 2 below belong to the second click.
    ASSERT_EQ(modal.Requests().size(), 3u);
    EXPECT_EQ(modal.Requests()[1].title, "Enter filter name");
    EXPECT_EQ(modal.Requests()[2].message, "You should write the name of the filter to save.");
    EXPECT_EQ(modal.Requests()[2].iconKind, 2);

    std::wstring initialName;
    modal.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        for (juce::Component* child : dialog.getChildren())
            if (child->getName() == "teTemplateName") {
                auto* editor = dynamic_cast<juce::TextEditor*>(child);
                initialName = editor->getText().toWideCharPointer();
                editor->setText("Mine", false);
            }
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    // The server's reply supplies the new id, 11, which the request could not carry. The combo
    // entry and the selection checked below rest on it.
    server_.SetAnswer(kSaveFilter,
                      ListAnswer({Filter(11, L"Mine", true, false, {Line(1, 12, "Lib.Name", L"ab"),
                                                                     Line(2, 6, "Lib.Owner", L"ana")})}));
    Click(filter.GetSaveButton());
    EXPECT_EQ(initialName, L"Old") << "the dialog starts with the combo's text";

    const std::vector<SimRequest> saves = Requests(kSaveFilter);
    ASSERT_EQ(saves.size(), 1u);
    const SimValue& sent = saves[0].params->items.at(0);
    // Comparing the text form of the whole value covers nesting, order and empty elements at once.
    // The filter's id is empty, its default flag is set and its hidden flag is not.
    EXPECT_EQ(SimEventLog::ValueText(sent),
              SimEventLog::ValueText(SimValue::Array({SimValue::Array(
                  {SimValue::Empty(), S(L"Mine"), I(27), I(kLibraryKind), B(true), B(false),
                   SimValue::Array({SentLine(12, "Lib.Name", L"ab"), SentLine(6, "Lib.Owner", L"ana")})})})))
        << "the filter is the one row of a list, with one line per used editor, in editor order";

    // One more pass of the message loop lets notifications still waiting run, so a second search
    // caused by selecting the new entry would show in the count.
    Dispatch();
    EXPECT_EQ(ComboItems(filter.GetFilterCombo()), (std::vector<std::string>{"3:Old", "11:Mine"}));
    EXPECT_EQ(filter.GetFilterCombo().getSelectedId(), 11);
    EXPECT_EQ(filter.GetCurrentFilterId(), 11);
    ASSERT_EQ(sheet_.searches.size(), 1u) << "the selection runs the new filter once";
    EXPECT_EQ(sheet_.searches[0], (std::vector<std::string>{"Lib.Name 12 ab/", "Lib.Owner 6 ana/"}));
}

TEST_F(ObjectFilterTest, DeletingAsksAndRefillsTheComboWhateverTheServerSays)
{
    server_.SetAnswer(kLoadFilter, ListAnswer({Filter(3, L"A", false, false), Filter(4, L"B", false, false)}));
    ZelObjectFilterComponent filter(&list_);
    filter.SetObjectProperty(&sheet_);
    ScriptedModalService modal;

    // With nothing selected, deleting gives a message and sends no request. The request count
    // further down covers this step too.
    modal.Answer(0);
    Click(filter.GetDeleteButton());
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].message, "You should at least have a selected filter to remove.");
    EXPECT_EQ(modal.Requests()[0].iconKind, 3);

    // The notification makes 3 the current filter id, the value that the end of the test expects
    // to find unchanged.
    filter.GetFilterCombo().setSelectedId(3, juce::sendNotificationSync);
    modal.Answer(2); // No
    Click(filter.GetDeleteButton());
    EXPECT_EQ(modal.Requests().back().message, "Are you sure you want to delete the selected filter.");
    EXPECT_TRUE(Requests(kDeleteFilter).empty());

    // The answer changes to an error after the confirmation was declined, so the next click is the
    // first to reach the server.
    server_.SetAnswer(kDeleteFilter, SimAnswer::Error(12, L"locked"));
    modal.Answer(1);
    Click(filter.GetDeleteButton());
    EXPECT_EQ(ComboItems(filter.GetFilterCombo()), (std::vector<std::string>{"3:A", "4:B"})) << "a failure keeps it";

    server_.SetAnswer(kDeleteFilter, SimAnswer::Data({}));
    // Selects the entry again without applying it, so the current id still dates from the earlier
    // choice when the delete succeeds.
    filter.GetFilterCombo().setSelectedId(3, juce::dontSendNotification);
    modal.Answer(1);
    Click(filter.GetDeleteButton());
    EXPECT_EQ(ComboItems(filter.GetFilterCombo()), (std::vector<std::string>{"4:B"}));
    EXPECT_EQ(filter.GetCurrentFilterId(), 3) << "the current id is left as it was";

    const std::vector<SimRequest> deletes = Requests(kDeleteFilter);
    // Two requests: the refused delete and the successful one. Neither the missing selection nor
    // the answer No sent any.
    ASSERT_EQ(deletes.size(), 2u);
    EXPECT_EQ(deletes[1].params->items.at(0), I(3));
    // The refused delete must not reach the error reporter either.
    EXPECT_TRUE(recorder_.Reports().empty());
}

TEST_F(ObjectFilterTest, TheStatusRestoresTheHiddenDefaultAndSavesItWhenNoNamedFilterIsCurrent)
{
    // Filter 9 is hidden, flagged as default and named like the sheet's title. It keeps the
    // editors' values between sessions when no named filter is in use.
    server_.SetAnswer(kLoadFilter, ListAnswer({Filter(3, L"Named", false, false, {Line(1, 6, "Lib.Owner", L"bea")}),
                                               Filter(9, L"Libraries", true, true, {Line(1, 13, "Lib.Name", L"Diario")})}));
    // The stored id 44 matches neither loaded filter, so restoring has to fall back to the hidden
    // default. The key is the component id with kind 8.
    server_.SetAnswer(kGetPreference, StoredStatus(L"ObjectFilterComponent(8)", L"<OBJECTFILTERCOMPONENT currentFilter=\"44\"/>"));
    server_.SetAnswer(kSaveFilter, ListAnswer({Filter(12, L"Libraries", true, true)}));
    {
        // The inner block ends the component's life before the checks, because its destructor does
        // the saving that they look for.
        ZelObjectFilterComponent filter(&list_);
        // Enabled before the sheet is set, since setting the sheet is the step that loads the
        // filters and restores the status.
        filter.SetStatusEnabled(true);
        filter.SetObjectProperty(&sheet_);
        EXPECT_EQ(filter.GetCurrentFilterId(), 0) << "filter 44 no longer exists";
        EXPECT_EQ(EditorStates(filter)[0], "Lib.Name 13 Diario/") << "the hidden default filter's values";
        EXPECT_TRUE(sheet_.searches.empty()) << "the default is not run";
        // Changes an editor after restoring, so the save must reflect the editors as they are at
        // destruction and not the filter as it was loaded.
        SetEditor(filter, 1, 7, L"4");
    }
    // Destruction saved the hidden filter first, then the status.
    const std::vector<SimRequest> saves = Requests(kSaveFilter);
    ASSERT_EQ(saves.size(), 1u);
    // The restored name condition comes first, then the edited pages. The pages line carries "0"
    // as its second value although none was entered, because an empty integer reads as 0. Both
    // flags are set, which marks the hidden default.
    EXPECT_EQ(SimEventLog::ValueText(saves[0].params->items.at(0)),
              SimEventLog::ValueText(SimValue::Array({SimValue::Array(
                  {SimValue::Empty(), S(L"Libraries"), I(27), I(kLibraryKind), B(true), B(true),
                   SimValue::Array({SentLine(13, "Lib.Name", L"Diario"), SentLine(7, "Lib.Pages", L"4", L"0")})})})));
    const std::vector<SimRequest> stored = Requests(kSetPreference);
    ASSERT_EQ(stored.size(), 1u);
    // The request wraps the preference row in a list. Elements 0, 6 and 11 are the type, the text
    // and the key, the same places that StoredStatus fills.
    const SimValue& preference = stored[0].params->items.at(0).items.at(0);
    EXPECT_EQ(preference.items.at(0), I(39));
    // Zero records that no named filter was current, and the stale 44 is gone from the stored
    // text.
    EXPECT_EQ(preference.items.at(6), S(L"<OBJECTFILTERCOMPONENT currentFilter=\"0\"/>"));
    EXPECT_EQ(preference.items.at(11), S(L"ObjectFilterComponent(8)"));
}

TEST_F(ObjectFilterTest, ARestoredNamedFilterIsAppliedAndOnlyItsIdIsSaved)
{
    server_.SetAnswer(kLoadFilter, ListAnswer({Filter(3, L"Named", false, false, {Line(1, 6, "Lib.Owner", L"bea")})}));
    server_.SetAnswer(kGetPreference, StoredStatus(L"ObjectFilterComponent(8)", L"<OBJECTFILTERCOMPONENT currentFilter=\"3\"/>"));
    {
        ZelObjectFilterComponent filter(&list_);
        filter.SetStatusEnabled(true);
        filter.SetObjectProperty(&sheet_);
        // Lets waiting messages run before the checks, so a repeated search would be seen. The
        // comparison below accepts exactly one.
        Dispatch();
        EXPECT_EQ(filter.GetCurrentFilterId(), 3);
        EXPECT_EQ(filter.GetFilterCombo().getSelectedId(), 3);
        EXPECT_EQ(sheet_.searches, (std::vector<std::vector<std::string>>{{"Lib.Owner 6 bea/"}}));
        // Foreign and broken texts change nothing.
        filter.RestoreStatus(L"<OTHER currentFilter=\"0\"/>");
        filter.RestoreStatus(L"currentFilter=0");
        EXPECT_EQ(filter.GetCurrentFilterId(), 3);
    }
    // With a named filter current, its id is enough to restore the editors, so the hidden default
    // is not written.
    EXPECT_TRUE(Requests(kSaveFilter).empty());
    const std::vector<SimRequest> stored = Requests(kSetPreference);
    // Must be fatal, since back() on an empty vector is undefined. The last stored status is the
    // one that counts.
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.back().params->items.at(0).items.at(0).items.at(6), S(L"<OBJECTFILTERCOMPONENT currentFilter=\"3\"/>"));
}

TEST_F(ObjectFilterTest, WithTheStatusOffNothingIsRestoredOrSaved)
{
    // A hidden default with a real value is on offer, so an unused name editor below proves that
    // it was left unapplied, not that it was missing.
    server_.SetAnswer(kLoadFilter, ListAnswer({Filter(9, L"Libraries", true, true, {Line(1, 13, "Lib.Name", L"Diario")})}));
    {
        ZelObjectFilterComponent filter(&list_);
        filter.SetObjectProperty(&sheet_);
        EXPECT_EQ(EditorStates(filter)[0], "Lib.Name 19 /");
        // Sets the sheet a second time, so that replacing a sheet is covered as a moment for
        // saving as well as destruction.
        filter.SetObjectProperty(&sheet_);
    }
    EXPECT_TRUE(Requests(kGetPreference).empty());
    EXPECT_TRUE(Requests(kSetPreference).empty());
    EXPECT_TRUE(Requests(kSaveFilter).empty());
}

TEST_F(ObjectFilterTest, TheLayoutFollowsTheSizeAndTheOwnerHeadsTheStatusKey)
{
    server_.SetAnswer(kLoadFilter, ListAnswer({}));
    ZelObjectFilterComponent filter(&list_);
    // The size the component gives itself on construction, before a parent or a test sets another.
    EXPECT_EQ(filter.getBounds(), juce::Rectangle<int>(0, 0, 600, 400));
    filter.setSize(500, 300);
    // Margins and gaps are 8. The button row starts at 300 - 8 - 24 = 268, which leaves the panel
    // 268 - 8 - 8 = 252 in height and 500 - 16 = 484 in width.
    EXPECT_EQ(filter.GetFilterPanel().getBounds(), juce::Rectangle<int>(8, 8, 484, 252));
    EXPECT_EQ(filter.GetApplyButton().getBounds(), juce::Rectangle<int>(8, 268, 120, 24));
    // The row is filled from the right: delete starts at 492 - 25 = 467 and save at 467 - 8 - 25 =
    // 434. The combo takes what is left, from 8 + 120 + 8 = 136 up to 426, which is 290 wide.
    EXPECT_EQ(filter.GetDeleteButton().getBounds(), juce::Rectangle<int>(467, 268, 25, 24));
    EXPECT_EQ(filter.GetSaveButton().getBounds(), juce::Rectangle<int>(434, 268, 25, 24));
    EXPECT_EQ(filter.GetFilterCombo().getBounds(), juce::Rectangle<int>(136, 268, 290, 24));

    juce::Component top;
    top.setComponentID("Top");
    juce::Component owner;
    owner.setComponentID("Owner");
    top.addChildComponent(owner);
    filter.SetObjectProperty(&sheet_);
    EXPECT_EQ(filter.GetStatusKey(), L"ObjectFilterComponent(8)");
    // The owner is not the filter's parent here. The key is built by going up from the owner
    // through its parents, outermost id first, so the same filter component in two places keeps
    // two statuses.
    filter.SetOwner(&owner);
    EXPECT_EQ(filter.GetStatusKey(), L"Top/Owner/ObjectFilterComponent(8)");
}

} // namespace object_filter_test
