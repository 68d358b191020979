#include "UiWindowFixture.h"
#include "WaitUntil.h"
#include "XKeyEvents.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/VyJuceDialogComponent.h"
#include "ui/toolkit/ZelCheckListBoxModel.h"
#include "ui/toolkit/ZelComboBox.h"
#include "ui/toolkit/ZelErrorDialog.h"
#include "ui/toolkit/ZelErrorManager.h"
#include "ui/toolkit/ZelFormLayout.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelListBox.h"
#include "ui/toolkit/ZelTextEditor.h"
#include "ui/toolkit/ZelToggle.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <functional>
#include <thread>

namespace
{
using Step = ModalResponder::Step;
using ZelWidgetsWindowTest = UiWindowFixture;

constexpr unsigned long kXReturn = 0xff0d; // XK_Return
// Focus, key and paint events may come seconds late on a busy machine: the waits for them are long.
constexpr int kEventWaitMs = static_cast<int>(std::chrono::milliseconds(kEventDeadline).count());

// A check model that counts its Return actions.
class CountingCheckModel : public ZelCheckListBoxModel
{
public:
    void returnKeyPressed(int lastRowSelected) override
    {
        ++returns;
        lastReturnRow = lastRowSelected;
    }
    int returns = 0;
    int lastReturnRow = -1;
};

// A mode-3 dialog with a form of three rows above a list of check rows.
class FormDialog : public VyJuceDialogComponent
{
public:
    FormDialog() : VyJuceDialogComponent(3)
    {
        nameLabel.setText("Name", juce::dontSendNotification);
        sectionLabel.setText("Section", juce::dontSendNotification);
        flagLabel.setText("Published", juce::dontSendNotification);
        name.setText("Front page");
        section.AddEntry("Sports", 1);
        section.AddEntry("culture", 2);
        section.AddEntry("Economy", 3);
        section.PopulateEntries(true);
        section.setSelectedId(2, juce::dontSendNotification);
        for (juce::Component* c : std::initializer_list<juce::Component*>{&nameLabel, &sectionLabel, &flagLabel, &name,
                                                                         &section, &toggle, &list})
            addAndMakeVisible(*c);
        form.AddRow(nameLabel, name);
        form.AddRow(sectionLabel, section);
        form.AddRow(flagLabel, toggle);
        model.SetParentComponent(this);
        model.AddItem("Page 1", 1, 0, true);
        model.AddItem("Page 2", 2, 0, false);
        model.AddItem("Page 3", 3, 0, true);
        list.setRowHeight(22);
        setSize(420, 330);
    }

    ~FormDialog() override { list.setModel(nullptr); }

    void paint(juce::Graphics& g) override { g.fillAll(findColour(ZelLookAndFeel::WindowBackgroundColourId)); }

    void resized() override
    {
        juce::Rectangle<int> area = GetContentArea() - getPosition();
        form.PerformLayout(area.removeFromTop(110));
        list.setBounds(area.reduced(0, 4));
        VyJuceDialogComponent::resized();
    }

    ZelLabel nameLabel{"nameLabel", ""};
    ZelLabel sectionLabel{"sectionLabel", ""};
    ZelLabel flagLabel{"flagLabel", ""};
    ZelTextEditor name{"name", 0};
    ZelComboBox section{"section"};
    ZelToggle toggle{"published"};
    CountingCheckModel model;
    ZelListBox list{"pages", &model};
    ZelFormLayout form;
};

Step Focus(juce::Component& component)
{
    return [&component](juce::Component&) {
        EXPECT_TRUE(PumpUntil([&] {
            component.grabKeyboardFocus();
            return component.hasKeyboardFocus(false);
        }, kEventWaitMs));
    };
}

// Focuses the component and hands it the key in one timer turn: a focus change of the window between
// two turns would otherwise send the key to the dialog itself.
Step PressKeyIn(juce::Component& component, const juce::KeyPress& key)
{
    return [&component, key](juce::Component& modal) {
        Focus(component)(modal);
        ModalResponder::PressKey(key)(modal);
    };
}

Step Pump(int milliseconds)
{
    return [milliseconds](juce::Component&) { PumpMessages(milliseconds); };
}

// Pumps until the condition holds: on a busy machine focus and key events take their time.
Step Until(std::function<bool()> condition)
{
    return [condition = std::move(condition)](juce::Component&) { PumpUntil(condition, kEventWaitMs); };
}

// Sends the X key to the component's window until the modal window has closed, waiting a while
// after each send. Once, in a loaded run on the shared X server, a Return sent this way closed
// nothing and the dialog waited for ever (until the test's time-out): a key the toolkit did not act
// on is sent again. When the window stays open all the same it is ended with -1, a failure that
// says so instead of a hang. Whether the key went to the right place is what the test checks after.
Step SendXKeyUntilClosed(juce::Component& target, unsigned long keySymbol, bool& closed)
{
    return [&target, keySymbol, &closed](juce::Component& modal) {
        // The window deletes itself when its modal state ends.
        const juce::Component::SafePointer<juce::Component> window(&modal);
        const auto open = [&] { return window != nullptr && window->isCurrentlyModal(false); };
        closed = PumpUntil([&] { return SendXKey(target, keySymbol) && PumpUntil([&] { return !open(); }, 2000); },
                           kEventWaitMs);
        if (open())
            window->exitModalState(-1);
    };
}

TEST_F(ZelWidgetsWindowTest, SpaceActivatesTheListBoxAndReturnGoesToTheDialog)
{
    FormDialog dialog;
    dialog.list.selectRow(1);
    bool openAfterSpace = false;
    bool sent = false;
    ModalResponder responder({PressKeyIn(dialog.list, juce::KeyPress(juce::KeyPress::spaceKey)),
                              Until([&] { return dialog.model.returns == 1; }),
                              [&](juce::Component&) { openAfterSpace = dialog.isShowing(); },
                              SendXKeyUntilClosed(dialog.list, kXReturn, sent)});
    EXPECT_EQ(RunModalDialog(dialog, L"Pages", false), 1);
    EXPECT_TRUE(sent);
    EXPECT_TRUE(openAfterSpace);
    EXPECT_EQ(dialog.model.returns, 1); // Space only: Return went to the OK button
    EXPECT_EQ(dialog.model.lastReturnRow, 1);
}

TEST_F(ZelWidgetsWindowTest, SpaceTogglesAnEnabledToggleOnly)
{
    FormDialog dialog;
    bool afterFirst = false;
    bool afterDisabled = true;
    ModalResponder responder({PressKeyIn(dialog.toggle, juce::KeyPress(juce::KeyPress::spaceKey)),
                              [&](juce::Component&) {
                                  PumpUntil([&] { return dialog.toggle.getToggleState(); }, kEventWaitMs);
                                  afterFirst = dialog.toggle.getToggleState();
                                  dialog.toggle.setEnabled(false);
                              },
                              ModalResponder::PressKey(juce::KeyPress(juce::KeyPress::spaceKey)), Pump(100),
                              [&](juce::Component&) { afterDisabled = dialog.toggle.getToggleState(); },
                              ModalResponder::ClickButton("btCancel")});
    EXPECT_EQ(RunModalDialog(dialog, L"Toggle", false), 0);
    EXPECT_TRUE(afterFirst);
    EXPECT_TRUE(afterDisabled); // the disabled toggle kept its state
}

TEST_F(ZelWidgetsWindowTest, SpaceOpensTheComboBoxPopup)
{
    FormDialog dialog;
    bool opened = false;
    ModalResponder responder({PressKeyIn(dialog.section, juce::KeyPress(juce::KeyPress::spaceKey)),
                              [&](juce::Component&) {
                                  opened = PumpUntil([&] { return dialog.section.isPopupActive(); }, kEventWaitMs);
                                  juce::PopupMenu::dismissAllActiveMenus();
                                  PumpUntil([&] { return !dialog.section.isPopupActive(); }, kEventWaitMs);
                              },
                              ModalResponder::ClickButton("btCancel")});
    EXPECT_EQ(RunModalDialog(dialog, L"Combo", false), 0);
    EXPECT_TRUE(opened);
}

// Counts the list box's focus notifications.
struct FocusCounter : ZelListBoxListener
{
    void FocusGained(juce::Component::FocusChangeType, ZelListBox* box) override { gained += box != nullptr; }
    void FocusLost(juce::Component::FocusChangeType, ZelListBox* box) override { lost += box != nullptr; }
    int gained = 0;
    int lost = 0;
};

TEST_F(ZelWidgetsWindowTest, SelectedRowDimsWhenTheFocusLeavesTheList)
{
    FormDialog dialog;
    FocusCounter counter;
    dialog.list.AddListener(&counter);
    dialog.list.setColour(ZelLookAndFeel::SelectedRowColourId, juce::Colour(0xff2060c0));
    dialog.list.setColour(ZelLookAndFeel::EvenRowColourId, juce::Colour(0xffffffff));
    dialog.list.selectRow(0);
    juce::Colour focused;
    juce::Colour unfocused;
    // Row 0 is the first 22 rows of the list; x 200 is right of the check box and the text.
    // The pixels are read once the list really holds (or no longer holds) the focus: on a busy
    // machine the listener can hear of the change before the focus has settled.
    ModalResponder responder({Focus(dialog.list),
                              Until([&] { return counter.gained == 1 && dialog.list.hasKeyboardFocus(true); }),
                              [&](juce::Component&) { focused = RenderComponent(dialog.list).getPixelAt(200, 5); },
                              Focus(dialog.name),
                              Until([&] { return counter.lost == 1 && !dialog.list.hasKeyboardFocus(true); }),
                              [&](juce::Component&) {
                                  unfocused = RenderComponent(dialog.list).getPixelAt(200, 5);
                                  SaveComponentSnapshot(dialog);
                              },
                              ModalResponder::ClickButton("btCancel")});
    EXPECT_EQ(RunModalDialog(dialog, L"Rows", false), 0);
    EXPECT_EQ(counter.gained, 1);
    EXPECT_EQ(counter.lost, 1);
    dialog.list.RemoveListener(&counter);
    EXPECT_EQ(focused, juce::Colour(0xff2060c0)) << focused.toString();
    // 0.6 of the colour over the list's own background.
    const juce::Colour expected = dialog.list.findColour(juce::ListBox::backgroundColourId)
                                      .overlaidWith(juce::Colour(0xff2060c0).withMultipliedAlpha(0.6f));
    EXPECT_NEAR(unfocused.getRed(), expected.getRed(), 2) << unfocused.toString() << " " << expected.toString();
    EXPECT_NEAR(unfocused.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR(unfocused.getBlue(), expected.getBlue(), 2);
    EXPECT_NE(unfocused, focused);
}

TEST_F(ZelWidgetsWindowTest, FormAndCheckListScreenshot)
{
    FormDialog dialog;
    std::filesystem::path shot;
    ModalResponder responder({Pump(100), [&](juce::Component& window) { shot = SaveComponentSnapshot(window); },
                              ModalResponder::ClickButton("btCancel")});
    EXPECT_EQ(RunModalDialog(dialog, L"Pages", false), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
    EXPECT_EQ(dialog.form.GetLabelColumnWidth(),
              std::max({dialog.nameLabel.GetTextWidth(), dialog.sectionLabel.GetTextWidth(),
                        dialog.flagLabel.GetTextWidth()}));
}

TEST_F(ZelWidgetsWindowTest, ErrorFromAWorkerThreadIsShownAndDismissed)
{
    lookAndFeel_->setColourScheme(ZelThemeMediumLight);
    lookAndFeel_->ApplyColours();
    ZelErrorManager manager;
    std::filesystem::path shot;
    std::filesystem::path collapsedShot;
    bool expanded = false;
    ModalResponder responder({Pump(100), [&](juce::Component& window) { collapsedShot = SaveComponentSnapshot(window, ".Collapsed"); },
                              ModalResponder::ClickButton("More Info"), Pump(100),
                              [&](juce::Component& window) {
                                  auto* dialog = dynamic_cast<ZelErrorDialog*>(
                                      dynamic_cast<juce::DialogWindow&>(window).getContentComponent());
                                  ASSERT_NE(dialog, nullptr);
                                  expanded = dialog->GetDeveloperInfo().isVisible() && dialog->getWidth() == 600;
                                  shot = SaveComponentSnapshot(window);
                              },
                              ModalResponder::ClickButton("btOk")});
    std::thread worker([&] {
        manager.ShowError(17, L"Page 12 is checked out by Ana.",
                          {ZelErrorInfo(3, L"SCCheckOutPage: lock held since 10:42"),
                           ZelErrorInfo(4, L"document 4711, layout 12.indd")});
    });
    worker.join();
    EXPECT_TRUE(PumpUntil([&] { return manager.GetPendingCount() == 0; }, kEventWaitMs));
    EXPECT_EQ(responder.StepsDone(), 6);
    EXPECT_TRUE(expanded);
    EXPECT_TRUE(std::filesystem::is_regular_file(collapsedShot)) << collapsedShot;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
}

// A transport fault on the screen: what failed, and the fault's words behind "More Info".
TEST_F(ZelWidgetsWindowTest, SoapFaultDialogScreenshot)
{
    ZelErrorManager manager;
    std::filesystem::path collapsedShot;
    std::filesystem::path shot;
    ModalResponder responder({Pump(100), [&](juce::Component& window) { collapsedShot = SaveComponentSnapshot(window, ".Collapsed"); },
                              ModalResponder::ClickButton("More Info"), Pump(100),
                              [&](juce::Component& window) { shot = SaveComponentSnapshot(window); },
                              ModalResponder::ClickButton("btOk")});
    manager.ShowSoapFaultWithText(nullptr, L"connect failed in tcp_connect()");
    EXPECT_EQ(responder.StepsDone(), 6);
    EXPECT_TRUE(std::filesystem::is_regular_file(collapsedShot)) << collapsedShot;
    EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
}
// The error dialog's window as high as its text needs: beside the 64-pixel sign with a 10-pixel
// margin above and below, then the 44-pixel button strip; one line, three lines (still beside the
// sign) and five lines, each shown in its window.
TEST_F(ZelWidgetsWindowTest, TheErrorDialogsWindowIsAsHighAsItsText)
{
    struct Row
    {
        int code; // 52 leads with its own line, "Error changing property."; 9999 has no text of its own
        const wchar_t* message;
        const char* name;
    };
    const Row rows[] = {
        {9999, L"Page 12 is checked out by Ana.", ".OneLine"},
        {52, L"Another library is already called \"Recursos de portada 2027\"", ".ThreeLines"},
        {52, L"Another library is already called \"Recursos de portada 2027\", and the name of a library is "
             L"the one thing that tells it from the others in every list of the system",
         ".FiveLines"},
    };
    ZelErrorManager manager;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        int windowWidth = 0, windowHeight = 0, dialogWidth = 0, lines = 0;
        float textHeight = 0.0f;
        ModalResponder responder({Pump(100), [&](juce::Component& window) {
                                      auto* dialog = dynamic_cast<ZelErrorDialog*>(
                                          dynamic_cast<juce::DialogWindow&>(window).getContentComponent());
                                      ASSERT_NE(dialog, nullptr);
                                      const ZelLabel& label = dialog->GetErrorLabel();
                                      // The text laid out on its own in the width the dialog gives it.
                                      juce::AttributedString text;
                                      text.setWordWrap(juce::AttributedString::WordWrap::byWord);
                                      text.append(label.getText(), label.getFont(), juce::Colours::black);
                                      juce::TextLayout layout;
                                      layout.createLayout(text, static_cast<float>(dialog->GetMessageArea().getWidth()));
                                      textHeight = layout.getHeight();
                                      lines = layout.getNumLines();
                                      windowWidth = window.getWidth();
                                      windowHeight = window.getHeight();
                                      dialogWidth = dialog->getWidth();
                                      SaveComponentSnapshot(window, row.name);
                                  },
                                  ModalResponder::ClickButton("btOk")});
        manager.ShowError(row.code, row.message, {});
        ASSERT_EQ(responder.StepsDone(), 3);
        const int wanted = 10 + std::max(64, static_cast<int>(std::ceil(textHeight))) + 10 + 44;
        EXPECT_EQ(windowHeight, wanted) << lines << " lines, " << textHeight << " pixels of text";
        EXPECT_EQ(windowWidth, dialogWidth) << "the window is the dialog, no more";
        if (std::string(row.name) == ".FiveLines")
            EXPECT_GT(textHeight, 64.0f) << "the long text is higher than the sign";
        else
            EXPECT_EQ(lines, std::string(row.name) == ".OneLine" ? 1 : 3);
    }
}
} // namespace
