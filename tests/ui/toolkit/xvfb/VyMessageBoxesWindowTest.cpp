/*
 * Runs modal dialogs and message boxes in real windows and checks the number each ends with, along
 * with where the keyboard focus goes. The calls block until the window closes, so each test first
 * makes a ModalResponder whose steps run in order against the open window; the last step has to
 * close it. Most steps hand keys to the window directly, while TypeUntilClosed types through the X
 * server and so also proves that the window took the input focus. The screenshot tests check only
 * that a picture file was written.
 */
#include "ui/toolkit/VyMessageBoxes.h"

#include "UiWindowFixture.h"
#include "XKeyEvents.h"
#include "host/native/NativeWindows.h"
#include "host/runner/MainLoop.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/VyJuceDialogComponent.h"

#include <X11/keysym.h>



namespace
{
using Step = ModalResponder::Step;
using VyMessageBoxesWindowTest = UiWindowFixture;

const juce::KeyPress kReturn(juce::KeyPress::returnKey);
const juce::KeyPress kEscape(juce::KeyPress::escapeKey);

// A dialog whose OK can be refused: valid is the answer to give, and validations counts how often
// it was asked.
class CheckedDialog : public VyJuceDialogComponent
{
public:
    explicit CheckedDialog(int mode) : VyJuceDialogComponent(mode) { setSize(320, 140); }

    bool Validate() override
    {
        ++validations;
        return valid;
    }

    bool valid = true;
    int validations = 0;
};

// One way to answer a dialog and the result it must give. The row holds a function that makes the
// step, so the step is built when the test runs and not when the table is set up.
struct DialogRunRow
{
    const char* name;
    int mode;
    std::function<Step()> step;
    int expected;
};

class DialogRun : public UiWindowFixture, public ::testing::WithParamInterface<DialogRunRow>
{
};

TEST_P(DialogRun, EndsWithTheResultOfTheAnswer)
{
    const DialogRunRow& row = GetParam();
    CheckedDialog dialog(row.mode);
    ModalResponder responder({row.step()});
    EXPECT_EQ(RunModalDialog(dialog, L"Run", false), row.expected);
    // Shows that the result came from the step and not from a dialog that ended by itself.
    EXPECT_EQ(responder.StepsDone(), 1);
    // The dialog lives on the test's stack and outlasts its window, so it must no longer refer to
    // the manager that ran it.
    EXPECT_EQ(dialog.GetDialogManager(), nullptr);
    EXPECT_FALSE(dialog.isShowing()) << "the window is gone, the dialog is left";
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, DialogRun,
    ::testing::Values(DialogRunRow{"ClickOk", 3, [] { return ModalResponder::ClickButton("btOk"); }, 1},
                      DialogRunRow{"ReturnKey", 3, [] { return ModalResponder::PressKey(kReturn); }, 1},
                      DialogRunRow{"ClickCancel", 3, [] { return ModalResponder::ClickButton("btCancel"); }, 0},
                      DialogRunRow{"EscapeWithoutCancel", 1, [] { return ModalResponder::PressKey(kEscape); }, 0},
                      DialogRunRow{"CloseButton", 3, [] { return ModalResponder::CloseWindow(); }, 0},
                      DialogRunRow{"CloseWithoutButtons", 0, [] { return ModalResponder::CloseWindow(); }, 0}),
    [](const ::testing::TestParamInfo<DialogRunRow>& info) { return std::string(info.param.name); });

TEST_F(VyMessageBoxesWindowTest, ShownDialogHasTheKeyboardFocus)
{
    CheckedDialog dialog(3);
    bool focused = false;
    // The focus is awaited inside the first step, while the dialog is still open, because it can
    // arrive some time after the window shows.
    ModalResponder responder({[&](juce::Component&) {
                                  focused = PumpUntil([&] { return dialog.GetOkButton()->hasKeyboardFocus(false); }, 2000);
                              },
                              ModalResponder::ClickButton("btCancel")});
    EXPECT_EQ(RunModalDialog(dialog, L"Focus", false), 0);
    EXPECT_TRUE(focused) << "the OK button of a shown dialog takes the keyboard focus";
}

// A person types at the keyboard: the keys go to the window that holds the X input focus. A dialog
// that opens while another window of the program holds it takes it, and Return typed then presses
// its default button; so does Return in a message box.
// Types the key at the keyboard until the modal window closes (the X server gives it to the window
// that holds the focus), a try every second for 5 s; a window still open is ended with 0.
ModalResponder::Step TypeUntilClosed(unsigned long keySymbol)
{
    return [keySymbol](juce::Component& modal) {
        // The window may be deleted while messages are pumped; the safe pointer then turns null,
        // which counts as closed.
        const juce::Component::SafePointer<juce::Component> window(&modal);
        // With false, a modal window that lies behind another modal one still counts as open.
        const auto open = [&] { return window != nullptr && window->isCurrentlyModal(false); };
        // The inner wait gives each key a second to act before the next is typed. When typing
        // fails the inner wait is skipped and the outer one tries again.
        PumpUntil([&] { return TypeXKey(keySymbol) && PumpUntil([&] { return !open(); }, 1000); }, 5000);
        if (open())
            window->exitModalState(0);
    };
}

TEST_F(VyMessageBoxesWindowTest, AShownDialogTakesTheKeyboardAndReturnPressesItsDefaultButton)
{
    // The interactive host with its display, as the plug-in runs in it.
    hs::TestHost host;
    host->GetMainLoop().SetInteractive(true);
    ASSERT_TRUE(host->GetUI().GetNativeWindows().Available());
    juce::DocumentWindow other("Other", juce::Colours::white, 0);
    other.setUsingNativeTitleBar(true);
    other.setSize(240, 120);
    other.setTopLeftPosition(500, 400);
    other.setVisible(true);
    ASSERT_TRUE(PumpUntil([&] { return other.getPeer() != nullptr && other.isShowing(); }, 3000));
    // The focus arrives as an event after the request, so the peer is awaited too. Otherwise the
    // dialog could open before the other window holds the focus, and taking it over would not be
    // tested.
    ASSERT_TRUE(FocusXWindowOf(other));
    ASSERT_TRUE(PumpUntil([&] { return other.getPeer()->isFocused(); }, 3000));

    CheckedDialog dialog(3);
    // Once the dialog shows, Return is typed at the keyboard, again a while later when the toolkit
    // did not act on it (as it sometimes does not on a loaded machine), for 5 s; a dialog still open
    // then is closed as cancelled.
    ModalResponder responder({TypeUntilClosed(XK_Return)});
    // A window that ignored the key is ended with 0, so 1 can come only from the default button.
    EXPECT_EQ(RunModalDialog(dialog, L"Keys", false), 1) << "Return did not reach the dialog";
    // Return may have been typed several times, but the dialog was validated just once.
    EXPECT_EQ(dialog.validations, 1);

    // The focus goes back to the other window so that the message box has to take it as well.
    ASSERT_TRUE(FocusXWindowOf(other));
    ASSERT_TRUE(PumpUntil([&] { return other.getPeer()->isFocused(); }, 3000));
    ModalResponder box({TypeUntilClosed(XK_Return)});
    EXPECT_EQ(AskYesNo(2, "Zel", "Go on?"), 1) << "Return did not reach the message box";
}

TEST_F(VyMessageBoxesWindowTest, RefusedDialogStaysOpen)
{
    CheckedDialog dialog(3);
    dialog.valid = false;
    bool openAfterOk = false;
    // The steps are a refused OK, a look at whether the dialog is still there, and Escape to end
    // the run. The second waits for the validation, since the click may not have been handled when
    // the step starts.
    ModalResponder responder({ModalResponder::ClickButton("btOk"),
                              [&](juce::Component&) {
                                  PumpUntil([&] { return dialog.validations > 0; }, 2000);
                                  openAfterOk = dialog.isShowing();
                              },
                              ModalResponder::PressKey(kEscape)});
    EXPECT_EQ(RunModalDialog(dialog, L"Refuse", false), 0);
    // Escape does not validate: the count is still the 1 from the OK, and a dialog that refuses
    // can be left.
    EXPECT_EQ(dialog.validations, 1);
    EXPECT_TRUE(openAfterOk);
}

TEST_F(VyMessageBoxesWindowTest, AskForTextKeepsTypedTextOnCancel)
{
    std::wstring text;
    // The assertion returns from this lambda only, so the later steps still run and end the box.
    const Step focusField = [](juce::Component& box) {
        juce::TextEditor* field = static_cast<juce::AlertWindow&>(box).getTextEditor("text");
        ASSERT_NE(field, nullptr);
        field->grabKeyboardFocus();
    };
    // The short pump lets the typed characters reach the field before Escape closes the box.
    ModalResponder responder({focusField, ModalResponder::TypeText("abc"), [](juce::Component&) { PumpMessages(50); },
                              ModalResponder::PressKey(kEscape)});
    // Cancelling is told by the 2 alone; the text is written back either way, so a caller must
    // check the result before using it.
    EXPECT_EQ(AskForText(1, "Name", "Enter a name", text), 2);
    EXPECT_EQ(text, L"abc");
}

TEST_F(VyMessageBoxesWindowTest, AskQuestionAnswersReturnAndEscape)
{
    {
        ModalResponder responder({ModalResponder::PressKey(kReturn)});
        // The buttons count from 1: Return gives the first, "Go", and Escape below gives the
        // second, "Stop".
        EXPECT_EQ(AskQuestion(1, "Zel", "Go on?", "Go", "Stop"), 1);
    }
    ModalResponder responder({ModalResponder::PressKey(kEscape)});
    EXPECT_EQ(AskQuestion(1, "Zel", "Go on?", "Go", "Stop"), 2);
}

TEST_F(VyMessageBoxesWindowTest, ShowMessageBoxGivesTheFocusBack)
{
    juce::DocumentWindow window("Editor", juce::Colours::white, 0, true);
    juce::TextEditor editor;
    editor.setSize(200, 30);
    window.setContentNonOwned(&editor, true);
    window.setUsingNativeTitleBar(true);
    window.setVisible(true);
    // The focus is asked for again on each try, as a window that is not yet on screen cannot take
    // it.
    ASSERT_TRUE(PumpUntil([&] {
        editor.grabKeyboardFocus();
        return editor.hasKeyboardFocus(false);
    }, 3000));

    bool focusLeft = false;
    ModalResponder responder({[&](juce::Component&) {
                                  // Recorded before Return closes the box: without it the last
                                  // check would also pass if the editor had never lost the focus.
                                  focusLeft = PumpUntil([&] { return !editor.hasKeyboardFocus(false); }, 1000);
                              },
                              ModalResponder::PressKey(kReturn)});
    ShowMessageBox(3, "Zel", "Saved.");
    EXPECT_TRUE(focusLeft);
    EXPECT_TRUE(PumpUntil([&] { return editor.hasKeyboardFocus(false); }, 2000));
    // The editor is declared after the window and destroyed before it, so the window lets go of it
    // here.
    window.clearContentComponent();
}

TEST_F(VyMessageBoxesWindowTest, AskYesNoWithTextScreenshot)
{
    std::filesystem::path shot;
    // The picture has to come before Return, which closes the box with the answer 1.
    ModalResponder responder({[&](juce::Component& box) { shot = SaveComponentSnapshot(box); },
                              ModalResponder::PressKey(kReturn)});
    EXPECT_EQ(AskYesNoWithText(2, "Zel", "Replace the local copy of the document?",
                               "Layout 12.indd\nchecked out by Ana on 12/03/2024"),
              1);
    EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
}

// A dialog that paints the window's background, as its window would behind it.
class PaintedDialog : public CheckedDialog
{
public:
    PaintedDialog() : CheckedDialog(3) {}

    // The snapshot is taken of the dialog alone, without a window, so the dialog has to fill in
    // the background itself.
    void paint(juce::Graphics& g) override { g.fillAll(findColour(ZelLookAndFeel::WindowBackgroundColourId)); }
};

TEST_F(VyMessageBoxesWindowTest, DialogScreenshotsInDarkAndLightThemes)
{
    const std::pair<const char*, const juce::LookAndFeel_V4::ColourScheme*> themes[] = {
        {".Dark", &ZelThemeDark}, {".Light", &ZelThemeLight}};
    for (const auto& [suffix, theme] : themes)
    {
        // The fixture makes a new look and feel for each test, so the theme left here does not
        // carry over.
        lookAndFeel_->setColourScheme(*theme);
        lookAndFeel_->ApplyColours();
        // A new dialog is made after the colours are applied, and it is never run or put on the
        // desktop. The label and the field are declared after it, so they are destroyed while
        // their parent still exists.
        PaintedDialog dialog;
        juce::Label label({}, "Name of the new folder");
        juce::TextEditor name;
        name.setText("Sports");
        dialog.addAndMakeVisible(label);
        dialog.addAndMakeVisible(name);
        const juce::Rectangle<int> area = dialog.GetContentArea();
        label.setBounds(area.getX(), area.getY(), area.getWidth(), 24);
        name.setBounds(area.getX(), area.getY() + 30, area.getWidth(), 24);
        // The size was set in the constructor and has not changed since, so the layout is asked
        // for explicitly.
        dialog.resized();
        // The suffix keeps the pictures of the two themes apart.
        const std::filesystem::path shot = SaveComponentSnapshot(dialog, suffix);
        EXPECT_TRUE(std::filesystem::is_regular_file(shot)) << shot;
    }
}
} // namespace
