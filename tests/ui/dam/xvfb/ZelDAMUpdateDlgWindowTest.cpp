// The image update dialog in its modal window with the program's look and feel: a screenshot, and
// its own buttons ending the run.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <memory>

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/dam/DamServerTestSupport.h"
#include "ui/dam/ZelDAMUpdateDlg.h"
#include "ui/toolkit/VyMessageBoxes.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace update_dialog_window_test {

using namespace dam_test;

class UpdateDialogWindowTest : public DamServerTest
{
protected:
    void SetUp() override
    {
        DamServerTest::SetUp();
        // The look and feel reads the configuration: made once the fixture has written it.
        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        lookAndFeel_.reset();
        DamServerTest::TearDown();
    }

    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
};

TEST_F(UpdateDialogWindowTest, ScreenshotThenCancelAndOkEndTheRun)
{
    {
        ZelDAMUpdateDlg dialog;
        ModalResponder responder({[](juce::Component& modal) {
                                      PumpMessages(100);
                                      const fs::path file = SaveComponentSnapshot(modal);
                                      CheckScreenshotFile(file, modal.getWidth(), modal.getHeight());
                                  },
                                  ModalResponder::ClickButton("btCancel")});
        EXPECT_EQ(RunModalDialog(dialog, std::wstring(), false), 0);
        EXPECT_EQ(responder.StepsDone(), 2);
        EXPECT_EQ(dialog.GetResources(), 2);
        EXPECT_EQ(dialog.GetImageType(), 2);
    }
    ZelDAMUpdateDlg dialog;
    ModalResponder responder({ModalResponder::ClickButton("tbLinksPanel"), ModalResponder::ClickButton("tbEpsImages"),
                              ModalResponder::ClickButton("btOk")});
    EXPECT_EQ(RunModalDialog(dialog, std::wstring(), false), 1);
    EXPECT_EQ(responder.StepsDone(), 3);
    EXPECT_EQ(dialog.GetResources(), 3);
    EXPECT_EQ(dialog.GetImageType(), 1);
}

} // namespace update_dialog_window_test
