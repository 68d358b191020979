// The asset dialogs in their modal windows with the program's look and feel: screenshots of the
// import dialog for a new asset and for a check-in filled from the server, and of the
// assign-edit-file dialog.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/dam/DamServerTestSupport.h"
#include "ui/dam/VyDAMAssignEditFileDlg.h"
#include "ui/dam/VyImportBinaryDialog.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace import_dialog_window_test {

using namespace dam_test;

class AssetDialogWindowTest : public DamServerTest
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

    // Saves the modal window's screenshot (its dialog's size plus the window's frame) and checks
    // the file; then the steps press Cancel.
    static std::vector<ModalResponder::Step> ScreenshotThenCancel(const juce::String& suffix,
                                                                   std::function<void(juce::Component&)> check = {})
    {
        return {[suffix, check](juce::Component& modal) {
                    PumpMessages(100);
                    if (check)
                        check(modal);
                    const fs::path file = SaveComponentSnapshot(modal, suffix);
                    CheckScreenshotFile(file, modal.getWidth(), modal.getHeight());
                },
                ModalResponder::ClickButton("btCancel")};
    }

    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
};

TEST_F(AssetDialogWindowTest, ScreenshotsOfTheImportDialogForANewAssetAndACheckIn)
{
    {
        ModalResponder responder(ScreenshotThenCancel("new", [](juce::Component& modal) {
            EXPECT_NE(FindChildNamed<juce::FilenameComponent>(modal, "mExcFilenameCmp"), nullptr);
        }));
        EXPECT_FALSE(VyImportBinaryDialog::Run(0, false, -1));
        EXPECT_EQ(responder.StepsDone(), 2);
    }
    server_.SetAnswer(kGetBinaryInfo, SimAnswer::Data({I(27), SimValue::Empty(), S(L"Harbour at dawn"),
                                                       S(L"harbour.psd"), S(L"harbour.jpg"), I(kVideos), B(false),
                                                       I(kVideoNew)}));
    ModalResponder responder(ScreenshotThenCancel("checkin", [](juce::Component& modal) {
        EXPECT_EQ(ChildNamed<juce::TextEditor>(modal, "edBinaryName").getText(), "Harbour at dawn");
    }));
    EXPECT_FALSE(VyImportBinaryDialog::Run(5, true, -1));
    EXPECT_EQ(responder.StepsDone(), 2);
    EXPECT_TRUE(reporter_.Reports().empty());
}

TEST_F(AssetDialogWindowTest, ScreenshotOfTheAssignEditFileDialog)
{
    ModalResponder responder(ScreenshotThenCancel("assign", [](juce::Component& modal) {
        ChildNamed<juce::ComboBox>(modal, "cmbFileType").setSelectedId(kImages, juce::dontSendNotification);
    }));
    EXPECT_FALSE(VyDAMAssignEditFileDlg::Run(12));
    EXPECT_EQ(responder.StepsDone(), 2);
}

} // namespace import_dialog_window_test
