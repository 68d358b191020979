// The image-description options dialog in a window, with "Selected images" preselected.

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/panels/ZelImageDescriptionDlg.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{

// The dialog's window: the look and feel's background under the dialog (not owned).
class DescriptionDialogWindow final : public juce::Component
{
public:
    // The window keeps a reference to the dialog and adds it as a child, so the dialog must be
    // created first and must outlive the window.
    explicit DescriptionDialogWindow(juce::Component& dialog) : dialog_(dialog)
    {
        setLookAndFeel(&lookAndFeel_);
        addAndMakeVisible(dialog_);
    }
    ~DescriptionDialogWindow() override
    {
        // The dialog lives on after the window, so it is detached before the look and feel it
        // inherits from here goes away.
        removeChildComponent(&dialog_);
        setLookAndFeel(nullptr);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    }
    void resized() override { dialog_.setBounds(getLocalBounds()); }

private:
    ZelLookAndFeel lookAndFeel_{true};
    juce::Component& dialog_;
};

TEST(ZelImageDescriptionDlgWindowTest, ScreenshotWithSelectedImagesPreselected)
{
    ZelImageDescriptionDlg dialog;
    dialog.SetImagesToProcess(ZelImageDescriptionDlg::kSelectedImages);
    // Both the constant's value and the default image type are pinned as plain numbers, so
    // renumbering the options fails here.
    EXPECT_EQ(dialog.GetImagesToProcess(), 1);
    EXPECT_EQ(dialog.GetImageType(), 1);
    EXPECT_TRUE(dialog.GetSelectedImagesButton().getToggleState());
    EXPECT_FALSE(dialog.GetAllImagesButton().getToggleState()) << "one radio group";
    EXPECT_TRUE(dialog.GetLowResolutionButton().getToggleState());

    // Declared after the dialog and therefore destroyed before it, as the reference inside
    // requires.
    DescriptionDialogWindow window(dialog);
    window.setBounds(100, 100, 400, 140);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));
    PumpMessages(50);
    // Positions are read after setBounds has laid the dialog out. The button must start at or
    // beyond the centre and end within the content area, so a label that needs more room cannot
    // push it out unnoticed.
    const juce::Rectangle<int> content = dialog.GetContentArea();
    EXPECT_LE(dialog.GetHighResolutionButton().getRight(), content.getRight());
    EXPECT_GE(dialog.GetHighResolutionButton().getX(), content.getCentreX()) << "the second column";
    CheckScreenshotFile(SaveComponentSnapshot(window), 400, 140);
    window.removeFromDesktop();
}

} // namespace
