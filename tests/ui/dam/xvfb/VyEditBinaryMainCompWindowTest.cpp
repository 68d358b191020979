// The program-choice dialog in a real window: its row and buttons laid out at 460 x 80.

#include "ui/dam/VyEditBinaryMainComp.h"

#include "TestTemporaryHome.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <gtest/gtest.h>

namespace {

// The dialog's window: the dialog fills it, as in a modal run.
class ProgramChoiceWindow final : public juce::Component
{
public:
    ProgramChoiceWindow()
    {
        setLookAndFeel(&lookAndFeel_);
        addAndMakeVisible(dialog);
    }
    // Detached before lookAndFeel_ is destroyed, which happens ahead of the Component base's
    // destructor.
    ~ProgramChoiceWindow() override { setLookAndFeel(nullptr); }

    void paint(juce::Graphics& g) override
    {
        // A plain juce::Component draws no background, so the window fills its own with the look
        // and feel's window colour.
        g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    }
    void resized() override { dialog.setBounds(getLocalBounds()); }

    // Comes before dialog so that it outlives it.
    ZelLookAndFeel lookAndFeel_{true};
    VyEditBinaryMainComp dialog;
};

TEST(VyEditBinaryMainCompWindowTest, ScreenshotWithAProgramChosen)
{
    TestTemporaryHome home;
    // The temporary home is in place before the window and its dialog are constructed.
    home.UseAsHome();
    ProgramChoiceWindow window;
    VyEditBinaryMainComp& dialog = window.dialog;
    dialog.SetExtension(L"png");
    dialog.SetApplication(L"/usr/bin/image-editor");
    window.setBounds(100, 100, 460, 80);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));
    PumpMessages(50);

    juce::Component* label = nullptr;
    juce::Component* chooser = nullptr;
    // The two children are found by component name. Both pointers start as null, so a renamed
    // child stops the test at the asserts below instead of being dereferenced.
    for (juce::Component* child : dialog.getChildren()) {
        if (child->getName() == "mFilenameCmp")
            chooser = child;
        if (child->getName() == "appLabel")
            label = child;
    }
    ASSERT_NE(label, nullptr);
    ASSERT_NE(chooser, nullptr);
    EXPECT_GE(chooser->getHeight(), 20);
    EXPECT_TRUE(dialog.GetContentArea().contains(chooser->getBounds()));
    // getRight() is the first column past the label, so the label may touch the chooser but not
    // overlap it: with the chooser at x = 100, a right edge of 100 passes and 101 fails.
    EXPECT_LT(label->getRight(), chooser->getX() + 1);
    EXPECT_FALSE(chooser->getBounds().intersects(dialog.GetButtonArea()));
    EXPECT_EQ(dialog.GetApplication().getFullPathName(), "/usr/bin/image-editor");

    CheckScreenshotFile(SaveComponentSnapshot(window), 460, 80);
    window.removeFromDesktop();
}

} // namespace
