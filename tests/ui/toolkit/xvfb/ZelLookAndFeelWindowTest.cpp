#include "ui/toolkit/ZelLookAndFeel.h"

#include "UiWindowFixture.h"
#include "testing/ui/UiTestPump.h"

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
} // namespace
