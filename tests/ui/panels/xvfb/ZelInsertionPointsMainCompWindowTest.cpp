/*
 * Shows the insertion point bar alone in a small desktop window, with a name set and both
 * direction buttons enabled, and checks a snapshot of it. The window lends the bar its look and
 * feel and stretches it over its whole area.
 */
#include "ui/panels/ZelInsertionPointsMainComp.h"

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// The palette's window: the look and feel's background under the bar.
class InsPointBarWindow final : public juce::Component
{
public:
    InsPointBarWindow()
    {
        setLookAndFeel(&lookAndFeel_);
        addAndMakeVisible(bar);
    }
    // Clears the pointer before the member it refers to is destroyed.
    ~InsPointBarWindow() override { setLookAndFeel(nullptr); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
    }
    void resized() override { bar.setBounds(getLocalBounds()); }

    ZelLookAndFeel lookAndFeel_{true};
    ZelInsertionPointsMainComp bar;
};
} // namespace

TEST(InsertionPointsBarWindowTest, ScreenshotOfTheBarWithAnEiName)
{
    InsPointBarWindow window;
    window.bar.SetEiName("Front page: council budget");
    window.bar.EnablePrevious(true);
    window.bar.EnableNext(true);
    window.setBounds(100, 100, 320, 50);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));
    // The true argument includes child components, so a button inside the bar holding the focus
    // would fail this too.
    EXPECT_FALSE(window.bar.hasKeyboardFocus(true)) << "the bar never takes the focus";
    PumpMessages(50);
    CheckScreenshotFile(SaveComponentSnapshot(window), 320, 50);
    window.removeFromDesktop();
}
