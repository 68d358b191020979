/*
 * Checks message boxes, modal dialogs and menus as requests to the installed modal service, along
 * with the translation of their button texts. A ScriptedModalService is the installed service
 * while it lives; a test queues answers before the calls that use them, then reads the recorded
 * requests back. The fixture binds a small Spanish catalogue as the default domain and removes it
 * afterwards, because the tests outside the fixture expect English buttons.
 */
#include "ui/toolkit/VyMessageBoxes.h"

#include "common/MsgfmtCatalogue.h"
#include "TestTemporaryHome.h"
#include "common/VyTranslations.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/toolkit/VyDefaultModalService.h"
#include "ui/toolkit/VyJuceDialogComponent.h"

#include <gtest/gtest.h>

namespace
{
using Kind = ScriptedRequest::Kind;

// The raw string keeps the backslash and n of the header as two characters, which is the escape
// msgfmt expects. Ok and OK are separate entries with different translations, so a test can tell
// which of them a function looked up.
const char* const kSpanishButtons = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Ok"
msgstr "Aceptar"

msgid "OK"
msgstr "ACEPTAR"

msgid "Cancel"
msgstr "Cancelar"

msgid "Yes"
msgstr "Sí"

msgid "No"
msgstr "No, gracias"
)";

// The Spanish button texts bound as the default domain for the test.
class SpanishButtons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto bytes = CompileCatalogue(kSpanishButtons, "little", folder_.Path() / "es.mo");
        BindDomainToMemory("ZelClient", bytes.data(), bytes.size());
        TextDomain("ZelClient");
    }

    void TearDown() override
    {
        // Undoes both steps of SetUp: the catalogue is dropped and the default domain no longer
        // names it.
        ForgetDomain("ZelClient");
        TextDomain("");
    }

    TestTemporaryHome folder_;
    // As a member it is in place before SetUp runs, so requests made in a test body go to it and
    // not to the screen.
    ScriptedModalService service_;
};

TEST_F(SpanishButtons, DialogModesTranslateTheirButtons)
{
    const struct
    {
        // A null text means that the mode has no such button. The escaped bytes in the last row
        // are the UTF-8 form of the accented letter in the catalogue.
        int mode;
        const char* ok;
        const char* cancel;
    } rows[] = {{1, "Aceptar", nullptr}, {2, nullptr, "Cancelar"}, {3, "Aceptar", "Cancelar"}, {4, "S\xc3\xad", "No, gracias"}};
    for (const auto& row : rows)
    {
        VyJuceDialogComponent dialog(row.mode);
        // A missing button and a null entry both become an empty string, so fromUTF8 is never
        // given null and one comparison covers each button.
        EXPECT_EQ(dialog.GetOkButton() != nullptr ? dialog.GetOkButton()->getButtonText() : juce::String(),
                  juce::String::fromUTF8(row.ok != nullptr ? row.ok : ""))
            << row.mode;
        EXPECT_EQ(dialog.GetCancelButton() != nullptr ? dialog.GetCancelButton()->getButtonText() : juce::String(),
                  juce::String::fromUTF8(row.cancel != nullptr ? row.cancel : ""))
            << row.mode;
    }
}

TEST_F(SpanishButtons, MessageFunctionsAskTheServiceWithTranslatedButtons)
{
    // Every call below uses up one answer, including the two that return nothing, so each answer
    // is queued just before its call.
    service_.Answer(2);
    EXPECT_EQ(AskYesNo(3, "Zel", "Delete it?"), 2);
    service_.Answer(1);
    ShowMessageBox(2, "Title", "Message");
    service_.Answer(0);
    ShowMessageWithTextBlock(0, "Title", "Message", "Block");
    service_.Answer(1);
    EXPECT_EQ(AskYesNoWithText(1, "Title", "Message", "Details"), 1);
    // Zero is the number of neither button, and it reaches the caller unchanged.
    service_.Answer(0);
    EXPECT_EQ(AskQuestion(7, "Title", "Message", "Keep", "Drop"), 0);

    const std::vector<ScriptedRequest>& requests = service_.Requests();
    // The entries are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[0].kind, Kind::Alert);
    EXPECT_EQ(requests[0].title, "Zel");
    EXPECT_EQ(requests[0].message, "Delete it?");
    EXPECT_EQ(requests[0].iconKind, 3);
    EXPECT_EQ(requests[0].buttonTexts, juce::StringArray(juce::String::fromUTF8("S\xc3\xad"), "No, gracias"));
    // An absent block or field is an empty optional, which differs from one that is present with
    // no text.
    EXPECT_FALSE(requests[0].textBlock.has_value());
    EXPECT_FALSE(requests[0].textField.has_value());

    // The two functions look up different entries: the plain message box uses Ok and gets Aceptar,
    // while the one with a text block uses OK and gets ACEPTAR.
    EXPECT_EQ(requests[1].buttonTexts, juce::StringArray({"Aceptar"}));
    EXPECT_EQ(requests[1].iconKind, 2);
    EXPECT_EQ(requests[2].buttonTexts, juce::StringArray({"ACEPTAR"}));
    EXPECT_EQ(requests[2].textBlock, juce::String("Block"));
    EXPECT_EQ(requests[3].buttonTexts, juce::StringArray(juce::String::fromUTF8("S\xc3\xad"), "No, gracias"));
    EXPECT_EQ(requests[3].textBlock, juce::String("Details"));
    EXPECT_EQ(requests[4].buttonTexts, juce::StringArray({"Keep", "Drop"})) << "given texts are not translated";
}

TEST(VyMessageBoxesTest, AskForTextCopiesTheFieldBackWhateverTheAnswer)
{
    ScriptedModalService service;
    std::wstring text = L"first";
    // Answer 2 is Cancel, yet the typed text still replaces the caller's string. A caller that
    // wants to keep its old value on Cancel has to check the result before using the string.
    service.AnswerAlert(2, juce::String(L"typed \u00e9"));
    EXPECT_EQ(AskForText(1, "Name", "Enter a name", text), 2);
    EXPECT_EQ(text, L"typed \u00e9");
    service.Answer(1);
    EXPECT_EQ(AskForText(1, "Name", "Enter a name", text), 1);
    EXPECT_EQ(text, L"typed \u00e9") << "an answer without text keeps the field's initial text";

    ASSERT_EQ(service.Requests().size(), 2u);
    EXPECT_EQ(service.Requests()[0].textField, juce::String("first"));
    EXPECT_EQ(service.Requests()[0].buttonTexts, juce::StringArray({"Ok", "Cancel"}));
}

TEST(VyMessageBoxesTest, IconKindsMapToJuceIcons)
{
    using Icon = juce::MessageBoxIconType;
    // The last two kinds lie outside 0 to 3 and fall back to no icon.
    const std::pair<int, Icon> rows[] = {{0, Icon::NoIcon},   {1, Icon::QuestionIcon}, {2, Icon::WarningIcon},
                                         {3, Icon::InfoIcon}, {7, Icon::NoIcon},       {-1, Icon::NoIcon}};
    for (const auto& [kind, icon] : rows)
        EXPECT_EQ(ToAlertIconType(kind), icon) << kind;
}

TEST(VyMessageBoxesTest, InstallingAServiceReturnsThePreviousOne)
{
    VyModalService* original = &GetModalService();
    // The test has to start from the default service; one left installed by an earlier test would
    // fail here.
    EXPECT_NE(dynamic_cast<VyDefaultModalService*>(original), nullptr);
    {
        ScriptedModalService outer;
        EXPECT_EQ(&GetModalService(), &outer);
        ScriptedModalService inner;
        EXPECT_EQ(&GetModalService(), &inner);
        EXPECT_EQ(InstallModalService(&outer), &inner);
        // The swap is reversed because inner is destroyed first: it has to be the installed
        // service again when the scope ends, so that the two unwind in reverse order back to the
        // original.
        EXPECT_EQ(InstallModalService(&inner), &outer);
    }
    EXPECT_EQ(&GetModalService(), original);
    EXPECT_EQ(InstallModalService(nullptr), original) << "null puts the default back";
    // The very same default object returns, not a new one.
    EXPECT_EQ(&GetModalService(), original);
}

// A dialog with OK and Cancel that refuses OK until its field holds some text.
class NameDialog : public VyJuceDialogComponent
{
public:
    NameDialog() : VyJuceDialogComponent(3) { addAndMakeVisible(name); }

    bool Validate() override { return name.getText().isNotEmpty(); }

    juce::TextEditor name;
};

TEST(VyMessageBoxesTest, RunModalDialogIsAnsweredThroughTheService)
{
    ScriptedModalService service;
    NameDialog dialog;
    service.AnswerDialog([](VyJuceDialogComponent& shown) {
        // The field is still empty, so Validate refuses this press and the run goes on. Once the
        // name is set, the second press ends the run with 1.
        ScriptedModalService::PressButton(shown, "btOk");
        // The cast holds because the dialog run below is a NameDialog.
        static_cast<NameDialog&>(shown).name.setText("Ana");
        ScriptedModalService::PressButton(shown, "btOk");
    });
    EXPECT_EQ(RunModalDialog(dialog, L"Name", false), 1);
    EXPECT_EQ(dialog.name.getText(), "Ana") << "the dialog survives the run";
    // The manager is attached only for the length of the run, so the dialog keeps no pointer to it
    // and can be run again.
    EXPECT_EQ(dialog.GetDialogManager(), nullptr);

    // Here the button is picked by its shown text, whereas the handler above used the component
    // name.
    service.AnswerDialog([](VyJuceDialogComponent& shown) { ScriptedModalService::PressButton(shown, "Cancel"); });
    // A plain number can answer a dialog too; it is queued behind the handler and so serves the
    // second of the two runs.
    service.Answer(1);
    EXPECT_EQ(RunModalDialog(dialog, L"Again", false), 0);
    EXPECT_EQ(RunModalDialog(dialog, L"Plain", false), 1);

    ASSERT_EQ(service.Requests().size(), 3u);
    EXPECT_EQ(service.Requests()[0].kind, Kind::Dialog);
    EXPECT_EQ(service.Requests()[0].title, "Name");
    EXPECT_EQ(service.Requests()[0].buttonTexts, juce::StringArray({"Ok", "Cancel"}));
}

TEST(VyMessageBoxesTest, MenusAreRecordedAndAnswered)
{
    ScriptedModalService service;
    juce::PopupMenu sub;
    // The two flags are enabled and ticked; the tick is checked in the recorded item below.
    sub.addItem(7, "Deep", true, true);
    juce::PopupMenu menu;
    menu.addItem(3, "Open");
    menu.addItem(4, "Locked", false);
    menu.addSeparator();
    menu.addSubMenu("More", sub);
    // The search goes down into submenus, so it finds Deep under More and gives its id, 7.
    service.AnswerMenu([](const juce::PopupMenu& shown) { return ScriptedModalService::FindEnabledItem(shown, "Deep"); });
    EXPECT_EQ(GetModalService().ShowMenu(menu), 7);

    ASSERT_EQ(service.Requests().size(), 1u);
    const std::vector<ScriptedMenuItem>& items = service.Requests()[0].menuItems;
    // The menu is recorded as a flat list: the separator and the More entry are left out, and the
    // submenu's item takes its place after the others, which leaves ids 3, 4 and 7.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 3);
    EXPECT_EQ(items[0].text, "Open");
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[1].id, 4);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(items[2].id, 7);
    EXPECT_TRUE(items[2].ticked);
}
} // namespace
