// The item panel's road of a property edit against the simulated server: one set-property command
// for every selected item, the value forms on the wire, the answer's update group, the refusal and
// the edits pending when the selection changes.

#include "ui/properties/ZelPropertyItemPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PropertySheetTestSupport.h"
#include "ui/browser/ZelItemContainer.h"
#include "ui/properties/ZelBooleanPropertyComponent.h"
#include "ui/properties/ZelDecimalPropertyComponent.h"
#include "ui/properties/ZelListPropertyComponent.h"
#include "ui/properties/ZelTextPropertyComponent.h"

namespace property_sheet_test::item_panel_test {


// Counts the panel's commit events: one for each accepted command, however many items it covers,
// and none for a refused one.
class CommitCounter : public ZelPropertyItemPanel::Listener
{
public:
    void ItemPropertiesCommitted() override { ++count; }
    int count = 0;
};

// Looks the editor up anew on each call. Another selection can bring another sheet with other
// editors, so a pointer kept from before must not be used again.
ZelPropertyComponent* EditorFor(const ZelPropertyItemPanel& panel, const std::string& key)
{
    std::vector<ZelPropertyComponent*> editors;
    panel.GetEditors(editors);
    for (ZelPropertyComponent* editor : editors)
        if (editor->GetProperty().GetBaseKey() == key)
            return editor;
    // ADD_FAILURE notes the missing key and lets the test run on; the caller gets null.
    ADD_FAILURE() << "no editor for " << key;
    return nullptr;
}

std::wstring TextShown(const ZelPropertyItemPanel& panel, const std::string& key)
{
    ZelPropertyComponent* editor = EditorFor(panel, key);
    // "?" matches none of the expected texts, so a missing editor shows up as a failed comparison.
    if (editor == nullptr)
        return L"?";
    return dynamic_cast<ZelTextPropertyComponent&>(*editor).GetBody().GetEditor().getText().toWideCharPointer();
}

// Types into a text field; with enter the user presses Return, else the text just stays typed.
void TypeText(ZelPropertyItemPanel& panel, const std::string& key, const wchar_t* text, bool enter = true)
{
    // Setting the text silently leaves the editor modified but tells the panel nothing. Only the
    // Return handler notifies, so with enter false the edit stays pending until something commits
    // it.
    auto& body = dynamic_cast<ZelTextPropertyComponent&>(*EditorFor(panel, key)).GetBody();
    body.GetEditor().setText(juce::String(text), juce::dontSendNotification);
    if (enter)
        body.textEditorReturnKeyPressed(body.GetEditor());
}

void TypeDecimal(ZelPropertyItemPanel& panel, const std::string& key, const char* text)
{
    auto& body = dynamic_cast<ZelDecimalPropertyComponent&>(*EditorFor(panel, key)).GetBody();
    body.GetFirstEditor().setText(text, juce::dontSendNotification);
    body.textEditorReturnKeyPressed(body.GetFirstEditor());
}

// Chooses the entry shown with the text.
void Choose(ZelPropertyItemPanel& panel, const std::string& key, const wchar_t* text)
{
    // The item is selected silently and the handler called once by hand, so the panel hears of one
    // change however the combo box would have sent it.
    auto& body = dynamic_cast<ZelListPropertyComponent&>(*EditorFor(panel, key)).GetBody();
    juce::ComboBox& combo = body.GetComboBox();
    for (int i = 0; i < combo.getNumItems(); ++i)
        if (combo.getItemText(i) == juce::String(text))
            combo.setSelectedItemIndex(i, juce::dontSendNotification);
    body.comboBoxChanged(&combo);
}

// Flips whatever state is shown, so the value sent depends on the item's row: Channel3 starts off
// and sends 1, Channel7 starts on and sends 0.
void Toggle(ZelPropertyItemPanel& panel, const std::string& key)
{
    auto& body = dynamic_cast<ZelBooleanPropertyComponent&>(*EditorFor(panel, key)).GetBody();
    body.GetToggle().setToggleState(!body.GetToggle().getToggleState(), juce::dontSendNotification);
    body.buttonClicked(&body.GetToggle());
}

// Runs a step while the server's errors are being shown (where the error dialog's modal loop runs).
class ErrorDialogReporter final : public server_call_test::RecordingReporter
{
public:
    void ShowServerErrors(const SoapCommand& command) override
    {
        // The error is recorded first, so the step already finds it among the reports.
        RecordingReporter::ShowServerErrors(command);
        if (whileShown)
            whileShown();
    }
    // Empty means that nothing is run. It is called for every error shown, so a test has to clear
    // it when its step should not be repeated.
    std::function<void()> whileShown;
};

// Keeps the order of the ids, since the commands are compared with the selection's order and not
// with a sorted list.
SimValue Ids(const std::vector<int>& ids)
{
    std::vector<SimValue> items;
    for (const int id : ids)
        items.push_back(I(id));
    return SimValue::Array(items);
}

// Each test puts items into a panel, edits through the panel's own editors and then reads from the
// server's journal what was sent.
class ItemPanelTest : public PropertySheetTest
{
protected:
    void SetUp() override
    {
        PropertySheetTest::SetUp();
        // The rights are in place before a test selects an item, as the edits below have to reach
        // the server.
        Grant(kEdit);
        Grant(kChannels, kTypeOneUnit, 8);
        GrantStage(kEiStage, 21, kTypeOneUnit, 8);
        panel_.AddListener(&commits_);
    }

    // The parameters of every set-property command so far.
    std::vector<std::vector<SimValue>> SetPropertyParams()
    {
        std::vector<std::vector<SimValue>> sent;
        // Goes by the server's journal, so it covers the commands since the journal was last
        // cleared. Each entry holds four values in this order: kind, ids, property key, value.
        for (const SimRequest& request : server_.Journal().RequestsForCode(kSetProperty)) {
            // A request without parameters fails the test here and is left out of the result, so
            // indexing into an entry stays within a real list.
            EXPECT_TRUE(request.params.has_value());
            if (request.params.has_value())
                sent.push_back(request.params->items);
        }
        return sent;
    }

    // The start values matter to the tests. Auxiliary value 12 is a list with 5 chosen and 13 is a
    // boolean that is on; channel 7 is on, channel 3 is off and the stage is 21. Each edit below
    // picks something different, because an unchanged editor sends nothing.
    ZelItem* Ei(int id, const wchar_t* name)
    {
        return Item(EiRow(id, name, kTypeOneUnit, 21)
                        .Rows(27, {AuxValue(12, L"Secci\u00f3n", 7, true, true, I(5), 40),
                                   AuxValue(13, L"Urgente", 5, true, true, B(true))})
                        .Rows(28, {Channel(7, L"Web", true), Channel(3, L"Papel", false)}));
    }

    ZelPropertyItemPanel panel_;
    CommitCounter commits_;
};

TEST_F(ItemPanelTest, ThreePagesSendOneCommandWithTheFirstKindAndTheIdsInSelectionOrder)
{
    ZelItem* first = Item(PageRow(30, 3, kOtherUnit, 1));
    ZelItem* second = Item(PageRow(10, 1, kOtherUnit, 1));
    ZelItem* third = Item(PageRow(20, 2, kOtherUnit, 1));
    // Neither the ids (30, 10, 20) nor the page numbers are in ascending order, so a panel that
    // sorted them would be noticed.
    panel_.SetItems({first, second, third});
    TypeText(panel_, "Page.Folio", L"Deportes");

    const auto sent = SetPropertyParams();
    ASSERT_EQ(sent.size(), 1u);
    // One command for the whole selection: kind 5 of the first page, all three ids, the key and
    // the new text.
    EXPECT_EQ(sent[0], (std::vector<SimValue>{I(5), Ids({30, 10, 20}), SimValue::CString("Page.Folio"),
                                              S(L"Deportes")}));
    // Once the server accepts, the typed text becomes the accepted value, so a later pending
    // commit does not send it again.
    EXPECT_FALSE(EditorFor(panel_, "Page.Folio")->IsModified());
    EXPECT_EQ(commits_.count, 1);
}

// The wire form depends on the property and not only on its editor. Two boolean editors send
// different things: an auxiliary value sends a record of its definition id and a real boolean, a
// channel sends a plain int.
TEST_F(ItemPanelTest, EachValueTravelsInTheFormOfItsProperty)
{
    ZelItem* ei = Ei(40, L"Portada");
    ZelItem* page = Item(PageRow(50, 4, kOtherUnit, 1));
    // The edits are kept as functions because they have to run after the row's item is selected;
    // before that the panel has no editor for the key.
    const struct {
        const char* name;
        ZelItem* item;
        std::string key;
        std::function<void()> edit;
        SimValue expected;
    } rows[] = {
        {"auxiliary list: the definition and the chosen id", ei, "Ei.AuxData12",
         [this] { Choose(panel_, "Ei.AuxData12", L"Dos"); }, SimValue::Array({I(12), I(6)})},
        {"auxiliary boolean: a boolean inside the record", ei, "Ei.AuxData13",
         [this] { Toggle(panel_, "Ei.AuxData13"); }, SimValue::Array({I(13), B(false)})},
        {"plain boolean switched on: int 1", ei, "Ei.Channel3", [this] { Toggle(panel_, "Ei.Channel3"); }, I(1)},
        {"plain boolean switched off: int 0", ei, "Ei.Channel7", [this] { Toggle(panel_, "Ei.Channel7"); }, I(0)},
        {"list: the chosen id", ei, "Ei.Stage", [this] { Choose(panel_, "Ei.Stage", L"Cerrada"); }, I(23)},
        {"text", ei, "Ei.ItemName", [this] { TypeText(panel_, "Ei.ItemName", L"Contra"); }, S(L"Contra")},
        {"decimal", page, "Page.HGutter", [this] { TypeDecimal(panel_, "Page.HGutter", "2.5"); },
         SimValue::Double(2.5)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so exactly one command is expected and it belongs to this row.
        server_.Journal().Clear();
        panel_.SetItem(row.item);
        row.edit();
        const auto sent = SetPropertyParams();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][0], I(row.item->GetKind()));
        // The definition id appears twice for auxiliary values: at the end of the key, as in
        // "Ei.AuxData12", and as the first part of the value, 12 with the chosen 6.
        EXPECT_EQ(sent[0][2], SimValue::CString(row.key)) << "the key as stored";
        EXPECT_EQ(sent[0][3], row.expected);
    }
}

// Two commits in a row on the same item, one accepted and one refused, so the refusal has to fall
// back to the first commit's result and not to the name the item began with.
TEST_F(ItemPanelTest, AnAcceptedChangeUpdatesTheCacheAndARefusalRevertsAndLeavesIt)
{
    ZelItem* ei = Ei(41, L"Portada");
    panel_.SetItem(ei);
    SimAnswer accepted;
    // The update group has three parts. The changed row goes into the first and the other two stay
    // empty.
    accepted.updateGroup = std::vector<SimValue>{SimValue::Array({EiRow(41, L"Contra", kTypeOneUnit, 21).ToValue()}),
                                                 SimValue::Array({}), SimValue::Array({})};
    server_.SetAnswer(kSetProperty, accepted);
    TypeText(panel_, "Ei.ItemName", L"Contra");
    // The panel does not copy the typed text into the item: the name comes with the server's
    // answer, through the cache.
    EXPECT_EQ(ei->GetName(), L"Contra") << "the update group refreshed the cached item";
    EXPECT_EQ(commits_.count, 1);

    server_.SetAnswer(kSetProperty, SimAnswer::Error(55, L"nombre ocupado"));
    TypeText(panel_, "Ei.ItemName", L"Otra");
    // "Contra" and not "Portada": the earlier accepted change had become the value to go back to.
    EXPECT_EQ(TextShown(panel_, "Ei.ItemName"), L"Contra") << "the editor shows the value from before";
    EXPECT_FALSE(EditorFor(panel_, "Ei.ItemName")->IsModified());
    EXPECT_EQ(ei->GetName(), L"Contra");
    EXPECT_EQ(commits_.count, 1) << "no event after a refusal";
    const auto reports = recorder_.Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, L"nombre ocupado");
    EXPECT_EQ(SetPropertyParams().size(), 2u);
}

// The error dialog runs a message loop, so the user can reach other editors while a commit is
// still under way. Such a change must neither start a command inside the first one nor get lost.
TEST_F(ItemPanelTest, AnEditorChangeWhileTheRefusalIsShownStartsNoSecondCommand)
{
    ErrorDialogReporter dialog;
    ZelErrorReporter::Register(&dialog);
    panel_.SetItem(Ei(49, L"Portada"));
    server_.SetAnswer(kSetProperty, SimAnswer::Error(55, L"no"));
    // Runs inside the TypeText call below, between the refusal and the end of its commit.
    dialog.whileShown = [this] { Toggle(panel_, "Ei.Channel3"); };
    TypeText(panel_, "Ei.ItemName", L"Otra");
    // Cleared so that another error could not toggle the channel back.
    dialog.whileShown = nullptr;
    EXPECT_EQ(SetPropertyParams().size(), 1u) << "the change during the commit is not sent";
    // The refusal reverts the name only; the other editor keeps its change.
    EXPECT_TRUE(EditorFor(panel_, "Ei.Channel3")->IsModified());

    server_.SetAnswer(kSetProperty, SimAnswer{});
    // The name was reverted and is no longer modified, so the channel is the one edit left to
    // send.
    panel_.CommitPendingEdits();
    const auto sent = SetPropertyParams();
    ASSERT_EQ(sent.size(), 2u) << "it stays pending and goes with the next pending commit";
    EXPECT_EQ(sent[1][2], SimValue::CString("Ei.Channel3"));
    EXPECT_EQ(sent[1][3], I(1));
    // The reporter registered above is a local of this test, so the fixture's own is put back
    // before it goes out of scope.
    ZelErrorReporter::Register(&recorder_);
}

TEST_F(ItemPanelTest, AnEditTypedBeforeAnotherSelectionGoesToThePreviousItemsFirst)
{
    ZelItem* first = Ei(42, L"Uno");
    ZelItem* second = Ei(43, L"Dos");
    ZelItem* next = Ei(44, L"Tres");
    panel_.SetItems({first, second});
    TypeText(panel_, "Ei.ItemName", L"Ambos", false);
    EXPECT_TRUE(SetPropertyParams().empty()) << "nothing is sent while the text is only typed";

    // The pending text has to be sent before the panel takes the new item. Sent afterwards, the
    // name would go to item 44, or be lost with the old editors.
    panel_.SetItem(next);
    const auto sent = SetPropertyParams();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<SimValue>{I(6), Ids({42, 43}), SimValue::CString("Ei.ItemName"), S(L"Ambos")}));
    // The new item shows its own name; the text typed for the others does not carry over.
    EXPECT_EQ(TextShown(panel_, "Ei.ItemName"), L"Tres");
}

// With several items the sheet is that of the first one. A field shows a value only where the
// items agree, and a blank there does not stop it from being edited for all of them.
TEST_F(ItemPanelTest, SeveralItemsShowTheFirstKindsSheetAndBlankDifferingValues)
{
    ZelItem* page = Item(PageRow(51, 5, kOtherUnit, 1));
    ZelItem* ei = Ei(45, L"Portada");
    ZelItem* other = Ei(46, L"Contra");

    panel_.SetItems({ei, other});
    EXPECT_EQ(TextShown(panel_, "Ei.ItemName"), L"") << "the names differ";
    EXPECT_EQ(TextShown(panel_, "Ei.Observations"), L"obs") << "the observations are equal";
    TypeText(panel_, "Ei.ItemName", L"Igual");

    // A mixed selection: the page comes first, so the page's sheet is shown.
    panel_.SetItems({page, ei});
    std::vector<ZelPropertyComponent*> editors;
    panel_.GetEditors(editors);
    ASSERT_FALSE(editors.empty());
    EXPECT_EQ(editors.front()->GetProperty().GetBaseKey(), "Page.ItemId");
    TypeText(panel_, "Page.Folio", L"Local");

    const auto sent = SetPropertyParams();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (std::vector<SimValue>{I(6), Ids({45, 46}), SimValue::CString("Ei.ItemName"), S(L"Igual")}));
    // The command names only the first item's kind, 5, although id 45 belongs to an item of kind
    // 6.
    EXPECT_EQ(sent[1], (std::vector<SimValue>{I(5), Ids({51, 45}), SimValue::CString("Page.Folio"), S(L"Local")}));
}

// Two edits are pending and the first, whose property reloads the panel on a change, is refused.
// The refusal must neither end the run nor cost the second edit.
TEST_F(ItemPanelTest, ARefusedReloadingEditLeavesTheLaterPendingEditsToBeSent)
{
    // A binary's file type reloads the panel when it changes; its stage comes after it.
    constexpr int kGetBinaryFileTypes = 296;
    constexpr int kGetBinaryStages = 297;
    Grant(1129);
    Grant(1130);
    server_.SetAnswer(kGetBinaryFileTypes, ListAnswer({ValueRow({I(8), S(L"V\u00eddeos")}), ValueRow({I(7), S(L"Im\u00e1genes")})}));
    server_.SetAnswer(kGetBinaryStages, ListAnswer({ValueRow({I(2), S(L"Usada"), I(0), I(0), I(0), B(false), B(false)}),
                                                    ValueRow({I(1), S(L"Nueva"), I(0), I(0), I(0), B(false), B(false)})}));
    ZelItem* video = Item(SimServerRow::ServerObject(16, 162)
                              .Text(3, L"clip.mp4")
                              .Text(5, L"clip.mp4")
                              .Text(8, L"bea")
                              .Int(14, 1)
                              .Int(15, 8));
    panel_.SetItem(video);
    // The test means something only if this property really reloads the panel, so that is checked
    // before going on.
    ASSERT_TRUE(EditorFor(panel_, "Binary.ID_BINFILETYPE")->GetProperty().IsReloadOnChange());

    // Both chosen without a notification: they wait as pending edits.
    const auto chooseQuietly = [this](const std::string& key, const wchar_t* text) {
        // The handler is not called, unlike in Choose, so the panel hears nothing and both edits
        // are still waiting when the commit starts.
        juce::ComboBox& combo = dynamic_cast<ZelListPropertyComponent&>(*EditorFor(panel_, key)).GetBody().GetComboBox();
        for (int i = 0; i < combo.getNumItems(); ++i)
            if (combo.getItemText(i) == juce::String(text))
                combo.setSelectedItemIndex(i, juce::dontSendNotification);
    };
    chooseQuietly("Binary.ID_BINFILETYPE", L"Im\u00e1genes");
    chooseQuietly("Binary.Stage", L"Usada");
    ASSERT_TRUE(EditorFor(panel_, "Binary.Stage")->IsModified());

    // The answer depends on the key, the third parameter, because one call commits both edits and
    // they need different answers.
    server_.SetScript(kSetProperty, [](const SimRequest& request) {
        if (request.params->items.at(2) == SimValue::CString("Binary.ID_BINFILETYPE"))
            return SimAnswer::Error(55, L"file type in use");
        return SimAnswer{};
    });
    panel_.CommitPendingEdits();
    const auto sent = SetPropertyParams();
    ASSERT_EQ(sent.size(), 2u) << "the stage is sent after the refused file type";
    EXPECT_EQ(sent[0][2], SimValue::CString("Binary.ID_BINFILETYPE"));
    EXPECT_EQ(sent[1][2], SimValue::CString("Binary.Stage"));
    // The file type was refused and counts for nothing; the event is the stage's.
    EXPECT_EQ(commits_.count, 1) << "one accepted commit";
}

TEST_F(ItemPanelTest, AViewThatThrowsDuringTheUpdateLeavesLaterEditsWorking)
{
    // An item view whose update throws once, as a view failing to lay out would.
    class ThrowingView final : public ZelItemContainer
    {
    public:
        void ItemsChanged(const std::vector<ZelItem*>&) override
        {
            if (throws)
                throw std::runtime_error("view update failed");
        }
        void ItemsAdded(const std::vector<ZelItem*>&) override {}
        void ItemsRemoved(const std::vector<ZelItem*>&) override {}
        // Stays true until the test switches it off, so the first update fails and the later one
        // goes through.
        bool throws = true;
    } view;
    ZelItem* ei = Ei(50, L"Portada");
    panel_.SetItem(ei);
    SimAnswer accepted;
    // The changed row is needed here: without an update there would be no call to the view and
    // nothing would be thrown.
    accepted.updateGroup = std::vector<SimValue>{SimValue::Array({EiRow(50, L"Contra", kTypeOneUnit, 21).ToValue()}),
                                                 SimValue::Array({}), SimValue::Array({})};
    server_.SetAnswer(kSetProperty, accepted);
    // The exception comes out through the panel to whoever made the edit, after the command has
    // been sent.
    EXPECT_THROW(TypeText(panel_, "Ei.ItemName", L"Contra"), std::runtime_error);

    view.throws = false;
    // While a commit runs, the panel sends no other change. If the exception left it in that
    // state, this toggle would stay pending and the count would be 1.
    Toggle(panel_, "Ei.Channel3");
    EXPECT_EQ(SetPropertyParams().size(), 2u) << "the panel is not left busy";
}

TEST_F(ItemPanelTest, UnchangedEditorsSendNothingAndTheHeldItemsKeepOneReference)
{
    ZelItem* first = Ei(47, L"Uno");
    ZelItem* second = Ei(48, L"Dos");
    // Taken after the item is made, so the references others hold on it are not counted; the rest
    // of the test looks only at the panel's own.
    const int before = first->GetReferenceCount();
    panel_.SetItems({first});
    EXPECT_EQ(first->GetReferenceCount(), before + 1);
    // The first item is in the old and the new selection. The panel must neither keep its earlier
    // reference on top of the new one nor drop the item altogether.
    panel_.SetItems({first, second});
    EXPECT_EQ(first->GetReferenceCount(), before + 1) << "an item in both selections stays held once";
    EXPECT_EQ(panel_.GetItems(), (std::vector<ZelItem*>{first, second}));

    // A notification alone is not enough to send: the editor is unmodified, so neither this call
    // nor the pending commit has anything for the server.
    panel_.PropertyChanged(EditorFor(panel_, "Ei.ItemName"));
    panel_.CommitPendingEdits();
    EXPECT_TRUE(SetPropertyParams().empty());
    EXPECT_EQ(commits_.count, 0);

    // An empty selection is allowed and gives back the references the panel held.
    panel_.SetItems({});
    EXPECT_EQ(first->GetReferenceCount(), before);
    EXPECT_TRUE(panel_.IsEmpty());
    EXPECT_TRUE(panel_.GetItems().empty());
}

} // namespace property_sheet_test::item_panel_test
