#include "ui/toolkit/ZelLookAndFeel.h"

#include "UiWindowFixture.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/ZelThemes.h"

#include <cstdlib>

namespace
{
using ZelLookAndFeelWindowTest = UiWindowFixture;

class CountingWindow : public juce::Component
{
public:
    void lookAndFeelChanged() override { ++changes; }

    int changes = 0;
};

TEST_F(ZelLookAndFeelWindowTest, ApplyColoursTellsEveryTopLevelWindow)
{
    CountingWindow first;
    CountingWindow second;
    for (CountingWindow* window : {&first, &second})
    {
        window->setSize(50, 50);
        window->addToDesktop(0);
    }
    first.changes = second.changes = 0;
    lookAndFeel_->ApplyColours();
    EXPECT_EQ(first.changes, 1);
    EXPECT_EQ(second.changes, 1);
    for (CountingWindow* window : {&first, &second})
        window->removeFromDesktop();
}

// The message boxes draw their icon whole, in the column beside the text: every pixel of the icon's
// colour lies in the 64-pixel box 8 pixels in from the top left corner, and the box holds the sign.
TEST_F(ZelLookAndFeelWindowTest, MessageBoxIconsAreDrawnWhole)
{
    ZelLookAndFeel& lnf = *lookAndFeel_;
    lnf.setColourScheme(ZelThemeLight);
    lnf.ApplyColours();
    for (const auto type : {juce::MessageBoxIconType::WarningIcon, juce::MessageBoxIconType::InfoIcon})
    {
        juce::AlertWindow alert("Zel", "You have been disconnected.", type, nullptr);
        alert.setLookAndFeel(&lnf);
        alert.addButton("Ok", 1);
        const juce::Image image = alert.createComponentSnapshot(alert.getLocalBounds(), true, 1.0f);
        const juce::Colour background = alert.findColour(juce::AlertWindow::backgroundColourId);
        const juce::Rectangle<int> box(9, 9, 64, 64); // inside the one-pixel outline
        int inside = 0;
        // Clear of the box's rounded outline.
        for (int y = 4; y < image.getHeight() - 4; ++y)
            for (int x = 4; x < 80; ++x)
            {
                const juce::Colour pixel = image.getPixelAt(x, y);
                // The icon is reddish or bluish over the background; the text starts at x 80.
                const bool icon = std::abs(pixel.getRed() - background.getRed()) > 12 ||
                                  std::abs(pixel.getBlue() - background.getBlue()) > 12;
                if (!icon)
                    continue;
                EXPECT_TRUE(box.expanded(1).contains(x, y)) << "icon pixel outside its box at " << x << "," << y;
                inside += box.contains(x, y) ? 1 : 0;
            }
        EXPECT_GT(inside, 64 * 64 / 5) << "the sign fills its box";
        alert.setLookAndFeel(nullptr);
    }
}
} // namespace
