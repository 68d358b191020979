/*
 * Puts a ContentView in a real desktop window and takes a screenshot of it with a row selected.
 * The test gives the view a fixture EI, waits until the window shows, opens the root row and the
 * rows under it, then selects a node by id. The snapshot must measure 480 by 560, the size given
 * to the window.
 */
#include "ui/panels/ContentView.h"

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/panels/ContentViewFixture.h"
#include "ui/panels/ZelXMLTreeViewItem.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// The palette's window around the view.
class ContentViewWindow final : public juce::Component
{
public:
    ContentViewWindow()
    {
        setLookAndFeel(&lookAndFeel_);
        addAndMakeVisible(view);
    }
    // The base class outlives the members, so its pointer to lookAndFeel_ has to be cleared before
    // that member goes.
    ~ContentViewWindow() override { setLookAndFeel(nullptr); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    }
    void resized() override { view.setBounds(getLocalBounds()); }

    // Declared before the view so that it is destroyed after it.
    ZelLookAndFeel lookAndFeel_{true};
    ContentView view;
};

class ContentViewWindowTest : public ContentViewFixture
{
};
} // namespace

TEST_F(ContentViewWindowTest, ScreenshotOfAnEiWithARowSelected)
{
    // Held outside the inner block, so the item outlives the window and its view.
    ZelItemRef item = MakeItem(kEiKind, kFixtureEiId, 1, 1);
    {
        ContentViewWindow window;
        window.setBounds(100, 100, 480, 560);
        window.view.SetItem(item.Get());
        window.addToDesktop(0);
        window.setVisible(true);
        ASSERT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));

        ZelXMLTreeViewItem* root = window.view.GetRootRow();
        ASSERT_NE(root, nullptr);
        root->setOpen(true);
        for (int i = 0; i < root->getNumSubItems(); ++i)
            root->getSubItem(i)->setOpen(true);
        ASSERT_TRUE(window.view.SelectNodeById(3));
        EXPECT_EQ(window.view.GetAllowedNames(), std::vector<std::wstring>{L"EM"});
        window.view.GetTree().grabKeyboardFocus();
        PumpMessages(100);
        CheckScreenshotFile(SaveComponentSnapshot(window), 480, 560);
        window.removeFromDesktop();
    }
}
