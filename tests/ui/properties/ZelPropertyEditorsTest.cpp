// The typed editors' contract: SetValueText, user changes, IsModified, AcceptValue and RevertValue
// per editor, the conversions at their edges, the multi-choice dialog and filter mode. Server lists
// come from the simulated content server.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/ConfigCacheTestSupport.h"
#include "testing/ui/ScriptedModalService.h"
#include "testing/ui/UiTestPump.h"
#include "ui/properties/ZelBooleanPropertyComponent.h"
#include "ui/properties/ZelColourPropertyComponent.h"
#include "ui/properties/ZelDatePropertyComponent.h"
#include "ui/properties/ZelDecimalPropertyComponent.h"
#include "ui/properties/ZelListPropertyComponent.h"
#include "ui/properties/ZelMultiListPropertyComponent.h"
#include "ui/properties/ZelNumericPropertyComponent.h"
#include "ui/properties/ZelPathPropertyComponent.h"
#include "ui/properties/ZelTextPropertyComponent.h"

namespace
{
using namespace config_cache_test;

// SetUp scripts the simulated server's answer to this command, and the properties built with
// kListId take their items from that answer.
constexpr int kEditorsTestListCommand = 155;
constexpr int kListId = 30;

/** Counts the editor's change notifications. */
class EditorChangeCounter : public ZelPropertyComponent::ZelPropListener
{
public:
    // The pointer to the changed editor is ignored: the tests need only the number of calls.
    void PropertyChanged(ZelPropertyComponent*) override { ++count; }
    int count = 0;
};

template <typename Editor>
Editor& As(ZelPropertyComponent& editor)
{
    // The cast to a reference throws std::bad_cast when CreateEditor made another kind of editor,
    // so a wrong type fails the test at once instead of passing a null pointer on.
    return dynamic_cast<Editor&>(editor);
}

std::wstring Wide(const juce::String& text)
{
    // The pointer belongs to the juce::String, so the characters are copied into the wstring while
    // the argument still lives.
    return text.toWideCharPointer();
}

juce::Time LocalDate(int year, int month, int day)
{
    // juce::Time counts months from 0, so December goes in as 11. The last argument makes it local
    // time.
    return juce::Time(year, month - 1, day, 0, 0, 0, 0, true);
}

/** One editor kind: its property, how the user changes it, and what it shows. */
struct ContractCase
{
    const char* name;
    // The start value differs from valueText in every row, so the first SetValueText is a real
    // change.
    ZelProperty property;
    std::wstring valueText;    // given to SetValueText
    std::wstring storedText;   // the property's value text afterwards
    // Must lead to exactly one notification, since the contract test counts them.
    std::function<void(ZelPropertyComponent&)> userChange;
    std::wstring changedText;  // the property's value text after the user change
    // Reads the widget and not the property, so a value that is stored but not drawn, or drawn but
    // not stored, is noticed.
    std::function<std::wstring(ZelPropertyComponent&)> shown;
    std::wstring shownAfterSet; // what the widget shows after SetValueText
};

std::wstring TextShown(ZelPropertyComponent& e)
{
    return Wide(As<ZelTextPropertyComponent>(e).GetBody().GetEditor().getText());
}

std::wstring NumberShown(ZelPropertyComponent& e)
{
    // Cast to the number class that the numeric and the decimal editor have in common, so one
    // reader serves both.
    return Wide(As<ZelNumberPropertyComponent>(e).GetBody().GetFirstEditor().getText());
}

std::wstring DateShown(ZelPropertyComponent& e)
{
    return Wide(As<ZelDatePropertyComponent>(e).GetBody().GetDateField().getText());
}

std::wstring BooleanShown(ZelPropertyComponent& e)
{
    return As<ZelBooleanPropertyComponent>(e).GetBody().GetToggle().getToggleState() ? L"on" : L"off";
}

std::wstring PathShown(ZelPropertyComponent& e)
{
    return Wide(As<ZelPathPropertyComponent>(e).GetBody().GetChooser().getCurrentFileText());
}

std::wstring ListShown(ZelPropertyComponent& e)
{
    // Gives the combo box's item id, which need not be the property's value. JUCE keeps id 0 for
    // "nothing selected".
    return std::to_wstring(As<ZelListPropertyComponent>(e).GetBody().GetComboBox().getSelectedId());
}

std::wstring ColourShown(ZelPropertyComponent& e)
{
    // Without the alpha digits: 16744448 is 0xFF8000 and reads as "FF8000".
    return Wide(As<ZelColourPropertyComponent>(e).GetBody().GetSwatch().GetColour().toDisplayString(false));
}

/** Types the text into a text editor's field, then Return (or, with leave, the focus going). */
std::function<void(ZelPropertyComponent&)> TypeText(const char* text, bool leave)
{
    // The text is set silently and the body's handler is then called directly. That gives one
    // commit per call and needs neither a real key press nor the keyboard focus. Only the pointer
    // is captured, so the text has to be a literal or otherwise outlive the function.
    return [text, leave](ZelPropertyComponent& e) {
        auto& body = As<ZelTextPropertyComponent>(e).GetBody();
        juce::TextEditor& field = body.GetEditor();
        field.setText(juce::String::fromUTF8(text), juce::dontSendNotification);
        leave ? body.textEditorFocusLost(field) : body.textEditorReturnKeyPressed(field);
    };
}

/** The same for the first field of a number editor. */
std::function<void(ZelPropertyComponent&)> TypeNumber(const char* text, bool leave)
{
    return [text, leave](ZelPropertyComponent& e) {
        auto& body = As<ZelNumberPropertyComponent>(e).GetBody();
        juce::TextEditor& field = body.GetFirstEditor();
        field.setText(text, juce::dontSendNotification);
        leave ? body.textEditorFocusLost(field) : body.textEditorReturnKeyPressed(field);
    };
}

std::vector<ContractCase> ContractCases()
{
    ZelProperty::Choices own;
    // The combo box ids for these choices are the value plus 3: -2 becomes id 1 and 4 becomes id
    // 7. A negative value could not be relied on as an id, and 0 means no selection.
    ZelProperty::AddPropertyChoice(own, -2, L"Borrador");
    ZelProperty::AddPropertyChoice(own, 4, L"Listo");
    // The field is set and the body told of it by hand, as the calendar would do; the pair has to
    // count as one change.
    const auto pickDate = [](ZelPropertyComponent& e) {
        auto& body = As<ZelDatePropertyComponent>(e).GetBody();
        body.GetDateField().SetDate(LocalDate(2025, 12, 31));
        body.DateChanged(&body.GetDateField());
    };
    // A JUCE button notifies only when its state really changes, so this works only while the
    // toggle is on. The row's valueText "1" sees to that before each use.
    const auto clickToggle = [](ZelPropertyComponent& e) {
        As<ZelBooleanPropertyComponent>(e).GetBody().GetToggle().setToggleState(false, juce::sendNotificationSync);
    };
    const auto chooseFolder = [](ZelPropertyComponent& e) {
        As<ZelPathPropertyComponent>(e).GetBody().GetChooser().setCurrentFile(juce::File("/var/spool"), false,
                                                                               juce::sendNotificationSync);
    };
    // 4 + 3 is the item id of the choice with value 4, "Listo".
    const auto selectListo = [](ZelPropertyComponent& e) {
        As<ZelListPropertyComponent>(e).GetBody().GetComboBox().setSelectedId(4 + 3, juce::sendNotificationSync);
    };
    // The colour carries an alpha of 0x80 that the property drops: 0x102030 is the 1056816
    // expected in the row.
    const auto chooseColour = [](ZelPropertyComponent& e) {
        As<ZelColourPropertyComponent>(e).GetBody().GetSwatch().ColourSelected(juce::Colour(0x80102030u));
    };
    // What is stored and what is shown may differ, and the rows fix both. The numeric editor
    // stores 12 for "12abc" but goes on showing "12abc", and "x" has no leading number and stores
    // 0. The decimal editor shows "2.5" while its value text has six decimals, "2.500000". The
    // date is stored year first and shown day first. The own-choice list stores -2 and selects
    // item 1. Some rows commit by leaving the field instead of Return, so both ways are covered.
    return {
        {"text", ZelProperty(1, L"Título", "Ei.Title", true, std::wstring(L"a"), true, false), L"Portada", L"Portada",
         TypeText("Contra", false), L"Contra", TextShown, L"Portada"},
        {"narrow text", ZelProperty(9, L"Nodo", "node", true, std::string("x"), true, false), L"Espa\u00f1a",
         L"Espa\u00f1a", TypeText("\xc3\x91u", true), L"\u00d1u", TextShown, L"Espa\u00f1a"},
        {"numeric", ZelProperty(2, L"Páginas", "Ei.Pages", true, 5, true, false), L"-12", L"-12",
         TypeNumber("40", false), L"40", NumberShown, L"-12"},
        {"numeric reads the leading number", ZelProperty(2, L"Páginas", "Ei.Pages", true, 5, true, false), L"12abc",
         L"12", TypeNumber("x", true), L"0", NumberShown, L"12abc"},
        {"decimal", ZelProperty(3, L"Ancho", "Ei.Width", true, 1.5, true, false), L"2.5", L"2.500000",
         TypeNumber("0.25", false), L"0.250000", NumberShown, L"2.5"},
        {"date", ZelProperty(4, L"Fecha", "Ei.Date", true, std::string("2024-01-02"), true, false), L"2024-05-07",
         L"2024-05-07", pickDate, L"2025-12-31", DateShown, L"07/05/2024"},
        {"boolean", ZelProperty(5, L"Urgente", "Ei.Urgent", true, false, true, false), L"1", L"1", clickToggle, L"0",
         BooleanShown, L"on"},
        {"path", ZelProperty(6, L"Carpeta", "Ei.Folder", true, std::wstring(L"/srv"), true, false), L"/tmp/fotos",
         L"/tmp/fotos", chooseFolder, L"/var/spool", PathShown, L"/tmp/fotos"},
        {"list with own choices", ZelProperty(own, 7, L"Estado", "Ei.Stage", true, 4, true, false), L"-2", L"-2",
         selectListo, L"4", ListShown, L"1"},
        {"colour", ZelProperty(8, L"Color", "Ei.Colour", true, 0x000000, true, false), L"16744448", L"16744448",
         chooseColour, L"1056816", ColourShown, L"FF8000"},
    };
}

// Adds a scripted server list and a scripted modal service to the cache fixture; each test builds
// its properties and editors itself.
class ZelPropertyEditorsTest : public ConfigCacheTest
{
protected:
    void SetUp() override
    {
        ConfigCacheTest::SetUp();
        // The rows are out of order on purpose, with one empty text (id 5) and one id 0, because
        // the list and multi-choice editors treat exactly these cases differently.
        server_.SetAnswer(kEditorsTestListCommand,
                          ListAnswer({ValueRow({I(7), S(L"Siete")}), ValueRow({I(3), S(L"tres")}),
                                      ValueRow({I(5), S(L"")}), ValueRow({I(0), S(L"Cero")}),
                                      ValueRow({I(9), S(L"Nueve")})}));
    }

    // Plays the user's part in the modal dialogs: a test hands it the answer before it opens the
    // dialog, and the requests can be read afterwards.
    ScriptedModalService modal_;
};

// Takes every row through the same life of an editor: set, change, revert, accept, set again. The
// listener's count runs through the whole row, so it tells at each step whether a notification
// slipped in.
TEST_F(ZelPropertyEditorsTest, EveryEditorKeepsTheContract)
{
    for (ContractCase& row : ContractCases())
    {
        SCOPED_TRACE(row.name);
        // False makes a plain editor; true would make one for filter mode, with an operator.
        std::unique_ptr<ZelPropertyComponent> editor = row.property.CreateEditor(false);
        ASSERT_NE(editor, nullptr);
        EditorChangeCounter listener;
        editor->AddListener(&listener);
        EXPECT_FALSE(editor->IsModified()) << "made accepted";

        // SetValueText also moves the accepted value: the new text differs from the start value,
        // yet the editor must not count as modified. The second argument is the second value,
        // which matters in filter mode.
        editor->SetValueText(row.valueText, L"");
        EXPECT_EQ(editor->GetProperty().GetValueText(), row.storedText);
        EXPECT_EQ(row.shown(*editor), row.shownAfterSet);
        EXPECT_FALSE(editor->IsModified());
        EXPECT_EQ(listener.count, 0) << "SetValueText does not notify";

        row.userChange(*editor);
        EXPECT_EQ(listener.count, 1);
        EXPECT_EQ(editor->GetProperty().GetValueText(), row.changedText);
        EXPECT_TRUE(editor->IsModified()) << "compared with the accepted value";

        // The widget must come back as it looked after SetValueText. In the "12abc" row that means
        // the text as given, not the 12 that was read from it.
        editor->RevertValue();
        EXPECT_EQ(row.shown(*editor), row.shownAfterSet);
        EXPECT_FALSE(editor->IsModified());
        EXPECT_EQ(listener.count, 1) << "RevertValue does not notify";

        // Second user change. AcceptValue makes it the new base, so the RevertValue after it has
        // nothing to undo and the widget keeps the changed value.
        row.userChange(*editor);
        editor->AcceptValue();
        EXPECT_FALSE(editor->IsModified());
        editor->RevertValue();
        EXPECT_NE(row.shown(*editor), row.shownAfterSet) << "the accepted change is the new revert value";

        // Third user change, this time undone by SetValueText and not by RevertValue. Setting a
        // value must discard the edit and the modified state with it.
        editor->SetValueText(row.valueText, L"");
        row.userChange(*editor);
        editor->SetValueText(row.valueText, L"");
        EXPECT_FALSE(editor->IsModified()) << "the accepted value again after edits";

        // Nothing is modified here, so nothing may be sent. The 3 are the three user changes
        // above; the calls to set, revert and accept added none.
        editor->ApplyIfModified();
        EXPECT_EQ(listener.count, 3);
    }
}

// What each editor does with text it cannot read, and with an empty value. The two differ:
// unreadable text leaves a boolean or a colour alone, while clearing switches it off or to black.
TEST_F(ZelPropertyEditorsTest, TextsThatDoNotReadLeaveTheValue)
{
    const ZelProperty flag(5, L"Urgente", "Ei.Urgent", true, true, true, false);
    auto boolean = flag.CreateEditor(false);
    // The boolean editor wants the whole text to be 0 or 1. "1x" is refused here, although the
    // numeric editor would take the leading number from it.
    for (const wchar_t* bad : {L"2", L"yes", L"1x"})
    {
        boolean->SetValueText(bad, L"");
        EXPECT_TRUE(boolean->GetProperty().GetBoolValue()) << bad;
        EXPECT_TRUE(As<ZelBooleanPropertyComponent>(*boolean).GetBody().GetToggle().getToggleState()) << bad;
    }
    // Blanks around the digit are allowed.
    boolean->SetValueText(L" 0 ", L"");
    EXPECT_FALSE(boolean->GetProperty().GetBoolValue());
    // Switched on again first, as otherwise the value would already be off and ClearValue would
    // prove nothing.
    boolean->SetValueText(L"1", L"");
    boolean->ClearValue();
    EXPECT_FALSE(boolean->GetProperty().GetBoolValue()) << "an empty value is off";

    const ZelProperty colourProperty(8, L"Color", "Ei.Colour", true, 0x123456, true, false);
    auto colour = colourProperty.CreateEditor(false);
    colour->SetValueText(L"rojo", L"");
    EXPECT_EQ(colour->GetProperty().GetIntValue(), 0x123456);
    colour->ClearValue();
    EXPECT_EQ(colour->GetProperty().GetIntValue(), 0) << "an empty value is black";

    ZelProperty::Choices own;
    ZelProperty::AddPropertyChoice(own, 1, L"Uno");
    const ZelProperty listProperty(own, 7, L"Lista", "Ei.List", true, 1, true, false);
    auto list = listProperty.CreateEditor(false);
    list->SetValueText(L"uno", L"");
    EXPECT_EQ(list->GetProperty().GetIntValue(), 1);
    // Unlike "uno", this reads as a number, but no item has the value 8. The list falls back to 0
    // and clears the selection, so the old choice does not stay on show.
    list->SetValueText(L"8", L"");
    EXPECT_EQ(list->GetProperty().GetIntValue(), 0) << "a value without an item selects nothing";
    EXPECT_EQ(As<ZelListPropertyComponent>(*list).GetBody().GetComboBox().getSelectedId(), 0);
}

// The date editor treats the two cases the other way round: unreadable text empties the value too,
// while ClearValue empties only the field and keeps the stored date.
TEST_F(ZelPropertyEditorsTest, DateEdges)
{
    const ZelProperty property(4, L"Fecha", "Ei.Date", true, std::string("2024-05-07"), true, false);
    auto editor = property.CreateEditor(false);
    auto& field = As<ZelDatePropertyComponent>(*editor).GetBody().GetDateField();
    EXPECT_EQ(field.getText(), "07/05/2024");

    editor->SetValueText(L"7 de mayo", L"");
    EXPECT_EQ(field.getText(), "") << "a date that does not read shows empty";
    EXPECT_EQ(editor->GetProperty().GetDateValue(), "") << "and stands for the empty value";

    // Puts a readable date back, since the step before left the value empty and ClearValue would
    // have nothing to keep.
    editor->SetValueText(L"2024-05-07", L"");
    editor->ClearValue();
    EXPECT_EQ(field.getText(), "");
    EXPECT_EQ(editor->GetProperty().GetDateValue(), "2024-05-07") << "an empty value only empties the field";
    EXPECT_FALSE(editor->IsModified());

    const ZelProperty empty(4, L"Fecha", "Ei.Date", true, std::string(), true, false);
    auto blank = empty.CreateEditor(false);
    EXPECT_EQ(As<ZelDatePropertyComponent>(*blank).GetBody().GetDateField().getText(), "");
}

// The two properties differ only in the sixth argument, which turns on sorting by text.
TEST_F(ZelPropertyEditorsTest, ListFromTheServerListShowsEmptyTextsAsABlankAndSortsWhenAsked)
{
    // The number before the title chooses the editor: 7 gives a list here, and 10 gives the
    // multi-choice editor in the tests below.
    const ZelProperty byId(1, 7, L"Sección", "Ei.AuxData", kListId, false, true, nullptr, true, false);
    auto editor = byId.CreateEditor(false);
    juce::ComboBox& combo = As<ZelListPropertyComponent>(*editor).GetBody().GetComboBox();
    std::vector<std::pair<int, juce::String>> items;
    for (int index = 0; index < combo.getNumItems(); ++index)
        items.emplace_back(combo.getItemId(index), combo.getItemText(index));
    // The server sent 7, 3, 5, 0, 9. Id 5 has an empty text and appears as a single blank, so it
    // can still be seen and chosen.
    EXPECT_EQ(items, (std::vector<std::pair<int, juce::String>>{{3, "tres"}, {5, " "}, {7, "Siete"}, {9, "Nueve"}}))
        << "ascending ids; id 0 cannot be an item";

    const ZelProperty sorted(1, 7, L"Sección", "Ei.AuxData", kListId, true, true, nullptr, true, false);
    auto sortedEditor = sorted.CreateEditor(false);
    juce::ComboBox& sortedCombo = As<ZelListPropertyComponent>(*sortedEditor).GetBody().GetComboBox();
    juce::StringArray texts;
    for (int index = 0; index < sortedCombo.getNumItems(); ++index)
        texts.add(sortedCombo.getItemText(index));
    // The blank (0x20) sorts before the capitals, and "tres" comes last because small letters
    // follow them.
    EXPECT_EQ(texts, juce::StringArray({" ", "Nueve", "Siete", "tres"})) << "by code units: upper case first";
}

// "3,,x,7,44" holds an empty part, a part that is no number and an id the list does not have. All
// three are left out of the shown text but stay in the value, so merely showing an item cannot
// lose ids.
TEST_F(ZelPropertyEditorsTest, MultiChoiceShowsKnownIdsAndKeepsTheValue)
{
    const ZelProperty property(1, 10, L"Temas", "Ei.AuxData", kListId, false, true, nullptr, true, false);
    auto editor = property.CreateEditor(false);
    editor->SetValueText(L"3,,x,7,44", L"");
    auto& body = As<ZelMultiListPropertyComponent>(*editor).GetBody();
    EXPECT_EQ(body.GetEditor().getText(), "tres,Siete");
    EXPECT_EQ(body.GetValue(), L"3,,x,7,44");
    EXPECT_EQ(editor->GetProperty().GetTextValue(), L"3,,x,7,44");
    EXPECT_FALSE(editor->IsModified());
}

TEST_F(ZelPropertyEditorsTest, MultiChoiceDialogChangesAndRevertBringsTheValueBack)
{
    const ZelProperty property(1, 10, L"Temas", "Ei.AuxData", kListId, false, true, nullptr, true, false);
    auto editor = property.CreateEditor(false);
    EditorChangeCounter listener;
    editor->AddListener(&listener);
    editor->SetValueText(L"7", L"");
    auto& body = As<ZelMultiListPropertyComponent>(*editor).GetBody();

    std::vector<std::wstring> rows;
    // The answer has to be in place before the button is clicked, because the dialog is opened,
    // answered and closed inside buttonClicked. The lambda may therefore capture locals by
    // reference.
    modal_.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        auto& multi = dynamic_cast<ZelMultiListPropertyComponent::InternalMultiListDialog&>(dialog);
        EXPECT_EQ(dialog.getWidth(), 395);
        EXPECT_EQ(dialog.getHeight(), 285);
        ZelCheckListBoxModel& model = multi.GetModel();
        // The rows are noted before anything is checked, so they show how the dialog opened: only
        // id 7 has its mark.
        for (int row = 0; row < model.getNumRows(); ++row)
            rows.push_back(model.GetItemText(row) + (model.IsItemChecked(row) ? L"+" : L""));
        model.SetItemChecked(0, true); // tres
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    body.buttonClicked(&body.GetChooseButton());

    // The entry with the empty text (id 5) is missing here, while the single list shows it as a
    // blank.
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"tres", L"Siete+", L"Nueve"}))
        << "no empty texts, no id 0; the value's ids checked";
    ASSERT_EQ(modal_.Requests().size(), 1u);
    EXPECT_EQ(modal_.Requests()[0].title, "Temas");
    // The ids are written in the order of the rows, not in the order of checking: 7 was there
    // first, yet the value is "3,7".
    EXPECT_EQ(body.GetValue(), L"3,7");
    EXPECT_EQ(editor->GetProperty().GetTextValue(), L"3,7");
    EXPECT_EQ(body.GetEditor().getText(), "tres,Siete");
    EXPECT_EQ(listener.count, 1);
    EXPECT_TRUE(editor->IsModified());

    // The accepted value is still the "7" from SetValueText, as the dialog's OK changes the value
    // without accepting it.
    editor->RevertValue();
    EXPECT_EQ(body.GetValue(), L"7");
    EXPECT_EQ(body.GetEditor().getText(), "Siete");
    EXPECT_FALSE(editor->IsModified());

    // Takes in every row of the dialog. Ids 5 and 0 have no row, so they do not get into the
    // value.
    modal_.AnswerDialog([](VyJuceDialogComponent& dialog) {
        ScriptedModalService::PressButton(dialog, "Select All");
        ScriptedModalService::PressButton(dialog, "btOk");
    });
    body.buttonClicked(&body.GetChooseButton());
    EXPECT_EQ(body.GetValue(), L"3,7,9");

    // Everything is unchecked before Cancel, so a dialog that wrote straight into the value would
    // be caught. The count stays at 2, one for each OK that changed something.
    modal_.AnswerDialog([](VyJuceDialogComponent& dialog) {
        ScriptedModalService::PressButton(dialog, "Deselect All");
        ScriptedModalService::PressButton(dialog, "btCancel");
    });
    body.buttonClicked(&body.GetChooseButton());
    EXPECT_EQ(body.GetValue(), L"3,7,9") << "Cancel changes nothing";
    EXPECT_EQ(listener.count, 2);
}

// In filter mode the operator decides which fields are enabled and visible. The editor learns of a
// new operator through the message loop, so each switch has to be pumped before the fields are
// looked at.
TEST_F(ZelPropertyEditorsTest, FilterModeFollowsTheOperatorOnceTheChangeIsHandled)
{
    const ZelProperty decimal(3, L"Ancho", "Ei.Width", true, 1.0, true, false);
    const ZelProperty numeric(2, L"Páginas", "Ei.Pages", true, 1, true, false);
    // Both number editors go through the same steps; only the form of their value text differs,
    // "8.000000" against "8".
    for (const ZelProperty* property : {&decimal, &numeric})
    {
        auto editor = property->CreateEditor(true);
        editor->setSize(300, 22);
        auto& body = dynamic_cast<ZelNumberPropertyComponent&>(*editor).GetBody();
        juce::TextEditor* second = body.GetSecondEditor();
        ASSERT_NE(second, nullptr);
        // A new filter editor starts with operator 19, under which no value can be typed.
        EXPECT_EQ(editor->GetFilterOperator(), 19);
        EXPECT_FALSE(body.GetFirstEditor().isEnabled());

        editor->SetFilterOperator(10);
        // Checked before any message is handled. The operator is already set, but the field
        // appears only when the combo box's notification arrives.
        EXPECT_FALSE(second->isVisible()) << "the notification is asynchronous";
        EXPECT_TRUE(PumpUntil([&] { return second->isVisible(); }, 2000));
        EXPECT_TRUE(body.GetFirstEditor().isEnabled());
        EXPECT_EQ(editor->GetFilterOperator(), 10);

        // Under operator 10 the second argument counts and fills the second field's value.
        editor->SetValueText(L"2", L"8");
        EXPECT_EQ(editor->GetProperty().GetSecondValueText(), property == &decimal ? L"8.000000" : L"8");
        second->setText("9", juce::dontSendNotification);
        // The same handler serves both fields and tells them apart by the editor it is given. The
        // second value is stored, but IsModified looks only at the first.
        body.textEditorReturnKeyPressed(*second);
        EXPECT_EQ(editor->GetProperty().GetSecondValueText(), property == &decimal ? L"9.000000" : L"9");
        EXPECT_FALSE(editor->IsModified()) << "the second field does not count as a change";

        editor->SetFilterOperator(19);
        // Waits for the first field to be disabled; the second is changed by the same notification
        // and can be checked right after it.
        EXPECT_TRUE(PumpUntil([&] { return !body.GetFirstEditor().isEnabled(); }, 2000));
        EXPECT_FALSE(second->isEnabled());
    }

    const ZelProperty date(4, L"Fecha", "Ei.Date", true, std::string("2024-05-07"), true, false);
    const ZelProperty colour(8, L"Color", "Ei.Colour", true, 0, true, false);
    // Date and colour editors accept the same operator but have no second field to show for it.
    for (const ZelProperty* property : {&date, &colour})
    {
        auto editor = property->CreateEditor(true);
        editor->setSize(300, 22);
        editor->SetFilterOperator(10);
        // That something does not appear cannot be waited for with a condition, so the messages
        // are simply handled for a while before counting.
        PumpMessages(20);
        EXPECT_EQ(editor->GetFilterOperator(), 10);
        int visible = 0;
        // Goes through the whole tree of child components, as a field may sit at any depth. It is
        // a std::function because a lambda cannot call itself by name.
        std::function<void(juce::Component&)> count = [&](juce::Component& component) {
            for (juce::Component* child : component.getChildren())
            {
                visible += child->isVisible() && dynamic_cast<juce::TextEditor*>(child) != nullptr ? 1 : 0;
                count(*child);
            }
        };
        count(*editor);
        EXPECT_EQ(visible, 0) << "no second field";
    }
    // Without filter mode there is no operator to read, so it is 0. Setting one must still be a
    // call that returns normally.
    auto plain = decimal.CreateEditor(false);
    EXPECT_EQ(plain->GetFilterOperator(), 0);
    plain->SetFilterOperator(10);
}
} // namespace
