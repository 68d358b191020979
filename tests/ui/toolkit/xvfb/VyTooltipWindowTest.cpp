// Tooltips show once the pointer rests on a component that has one, told by the pointer's moves
// over the toolkit's windows (the X server's motion events), not by a watch of the pointer.

#include "UiWindowFixture.h"
#include "XKeyEvents.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/VyTooltipWindow.h"

#include <cmath>

namespace
{

constexpr int kTipWaitMs = 20000;

// Moves the pointer to the screen point.
bool MovePointer(juce::Point<int> screen)
{
    return MoveXPointer(screen.x, screen.y);
}

class TipsWindow : public juce::Component
{
public:
    TipsWindow()
    {
        save.setTooltip("Save the current values in the database.");
        addAndMakeVisible(save);
        addAndMakeVisible(plain);
        setSize(360, 120);
    }
    void resized() override
    {
        save.setBounds(20, 40, 140, 30);
        plain.setBounds(200, 40, 140, 30);
    }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }

    juce::TextButton save{"Save"};
    juce::TextButton plain{"Plain"};
};

using TooltipWindowTest = UiWindowFixture;

TEST_F(TooltipWindowTest, ThePointerRestingOnAComponentShowsItsTooltipBesideIt)
{
    TipsWindow window;
    window.setTopLeftPosition(100, 100);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    VyTooltipWindow tips;
    ASSERT_TRUE(PumpUntil([&] { return window.isShowing() && window.getPeer() != nullptr; }, kTipWaitMs));
    PumpMessages(200);

    // Over a button without a tip, then over the one with a tip: the tip shows after the rest.
    ASSERT_TRUE(MovePointer(window.plain.getScreenBounds().getCentre()));
    PumpMessages(VyTooltipWindow::kRestMilliseconds + 300);
    EXPECT_TRUE(tips.GetShownTip().isEmpty()) << tips.GetShownTip();
    ASSERT_TRUE(MovePointer(window.save.getScreenBounds().getCentre()));
    ASSERT_TRUE(PumpUntil([&] { return tips.isShowing(); }, kTipWaitMs)) << "no tooltip";
    EXPECT_EQ(tips.GetShownTip(), "Save the current values in the database.");
    // Beside the pointer, on the screen.
    EXPECT_TRUE(tips.getScreenBounds().expanded(40).contains(window.save.getScreenBounds().getCentre()))
        << tips.getScreenBounds().toString();
    const juce::Image picture = RenderComponent(tips);
    ASSERT_GT(picture.getWidth(), 100);
    // The text drawn: pixels that stand out from the tip's ground.
    const float ground = picture.getPixelAt(3, picture.getHeight() / 2).getPerceivedBrightness();
    int text = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (std::abs(picture.getPixelAt(x, y).getPerceivedBrightness() - ground) > 0.3f)
                ++text;
    EXPECT_GT(text, 50);
    CheckScreenshotFile(SaveComponentSnapshot(tips), tips.getWidth(), tips.getHeight());
}

} // namespace
