// The image update dialog in its modal window with the program's look and feel: a screenshot, and
// its own buttons ending the run.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <string>

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/dam/ZelDAMUpdateDlg.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/xvfb/UiWindowFixture.h"

namespace update_dialog_window_test {

using UpdateDialogWindowTest = UiWindowFixture;

// Runs the dialog twice, each time with a responder made beforehand, because RunModalDialog blocks
// until a button ends the run. Cancel returns 0 and OK returns 1.
TEST_F(UpdateDialogWindowTest, ScreenshotThenCancelAndOkEndTheRun)
{
    {
        ZelDAMUpdateDlg dialog;
        ModalResponder responder({[](juce::Component& modal) {
                                      PumpMessages(100);
                                      const std::filesystem::path file = SaveComponentSnapshot(modal);
                                      CheckScreenshotFile(file, modal.getWidth(), modal.getHeight());
                                  },
                                  ModalResponder::ClickButton("btCancel")});
        EXPECT_EQ(RunModalDialog(dialog, std::wstring(), false), 0);
        EXPECT_EQ(responder.StepsDone(), 2);
        // No choice was clicked in this run, so 2 and 2 are the values the dialog starts with.
        EXPECT_EQ(dialog.GetResources(), 2);
        EXPECT_EQ(dialog.GetImageType(), 2);
    }
    // A new dialog starts from those values again, independent of the first run.
    ZelDAMUpdateDlg dialog;
    // The two choices are clicked before btOk, which closes the dialog.
    ModalResponder responder({ModalResponder::ClickButton("tbLinksPanel"), ModalResponder::ClickButton("tbEpsImages"),
                              ModalResponder::ClickButton("btOk")});
    EXPECT_EQ(RunModalDialog(dialog, std::wstring(), false), 1);
    EXPECT_EQ(responder.StepsDone(), 3);
    // Both values differ from the starting ones, 3 instead of 2 and 1 instead of 2, so the clicks
    // are proved to have reached the getters.
    EXPECT_EQ(dialog.GetResources(), 3);
    EXPECT_EQ(dialog.GetImageType(), 1);
}

} // namespace update_dialog_window_test
