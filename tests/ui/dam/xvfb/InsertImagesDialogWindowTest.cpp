// The dialog "Images not in DAM:" of the image upload in its modal window, with the program's
// look and feel: a screenshot with a mandatory and two optional rows.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/dam/DamDocumentTestSupport.h"
#include "ui/dam/VyDAMImageProcess.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace insert_images_window_test {

using namespace dam_test;

// Fixture that makes a ZelLookAndFeel JUCE's default for each test. The modal window is opened by
// the code under test, so the look and feel is installed globally, not on one component.
class InsertImagesDialogWindowTest : public DamDocumentTest
{
protected:
    void SetUp() override
    {
        DamDocumentTest::SetUp();
        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
        // JUCE keeps just the raw pointer; lookAndFeel_ remains the owner.
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
    }

    void TearDown() override
    {
        // The default is cleared before the object is destroyed, otherwise JUCE would keep a
        // dangling pointer.
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        lookAndFeel_.reset();
        DamDocumentTest::TearDown();
    }

    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
};

TEST_F(InsertImagesDialogWindowTest, ScreenshotWithAMandatoryAndTwoOptionalRows)
{
    document_.SetBinaryEiLink(1);
    document_.SetEiInfo(31, 0, 0, true, false);
    document_.SetEiType(31, 4);
    // This frame is tied to id 31, set up above; the two frames below pass no id and give the
    // optional rows.
    const KelPageItem mandatory = Frame(WritePng("harbour at dawn.png", 16), 31);
    Frame(WritePng("portrait.png", 16));
    Frame(WritePng("a rather long file name of a scanned page.png", 16));

    // The responder has to exist before Process, which does not return until the modal dialog
    // ends. A failed ASSERT here leaves the lambda, not the test.
    ModalResponder responder({[](juce::Component& modal) {
                                  PumpMessages(100);
                                  auto* table = FindChildNamed<juce::TableListBox>(modal, "table");
                                  ASSERT_NE(table, nullptr);
                                  EXPECT_EQ(table->getNumRows(), 3);
                                  const fs::path file = SaveComponentSnapshot(modal, "rows");
                                  CheckScreenshotFile(file, modal.getWidth(), modal.getHeight());
                              },
                              ModalResponder::ClickButton("btCancel")});
    EXPECT_FALSE(VyDAMImageProcess(document_).Process(true));
    EXPECT_EQ(responder.StepsDone(), 2);
    // Cancelling leaves the mandatory frame without a binary.
    EXPECT_EQ(mandatory.GetBinaryId(), 0);
}

} // namespace insert_images_window_test
