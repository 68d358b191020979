// The palette base without a display: any size accepted, no drag, and the window background of the
// current colour scheme.

#include "ui/toolkit/JuceIDPanel.h"

#include "TestTemporaryHome.h"
#include "testing/ui/ComponentSnapshot.h"
#include "ui/toolkit/VyPostInit.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

#include <gtest/gtest.h>

namespace
{

// A requested size comes back unchanged, and each of the three drag calls answers false.
TEST(JuceIDPanelTest, AcceptsAnySizeAndNeverDrags)
{
    JuceIDPanel panel;
    EXPECT_EQ(panel.ConstrainSize(1, 1), juce::Point<int>(1, 1));
    EXPECT_EQ(panel.ConstrainSize(640, 20), juce::Point<int>(640, 20));
    // Starts null so that the last check can tell that the refused outline call stored nothing in
    // it.
    hs::SysRgn region = nullptr;
    EXPECT_FALSE(panel.WillDrag(hs::DragStart{}));
    EXPECT_FALSE(panel.DoAddDragContent(nullptr));
    EXPECT_FALSE(panel.DoMakeDragOutlineRegion(region));
    EXPECT_EQ(region, nullptr);
}

TEST(JuceIDPanelTest, PaintsTheWindowBackgroundOfTheCurrentScheme)
{
    TestTemporaryHome home;
    home.UseAsHome();
    ZelLookAndFeel lookAndFeel(true);
    JuceIDPanel panel;
    panel.setLookAndFeel(&lookAndFeel);
    panel.setSize(40, 30);
    // One panel is painted under both schemes in turn, so a background colour kept from the first
    // would fail the second pass. Opposite corners of the 40 x 30 image are sampled.
    for (const auto* scheme : {&ZelThemeDark, &ZelThemeLight})
    {
        lookAndFeel.setColourScheme(*scheme);
        lookAndFeel.ApplyColours();
        const juce::Image image = RenderComponent(panel);
        const auto expected = scheme->getUIColour(juce::LookAndFeel_V4::ColourScheme::windowBackground);
        EXPECT_EQ(image.getPixelAt(0, 0).getARGB(), expected.getARGB());
        EXPECT_EQ(image.getPixelAt(39, 29).getARGB(), expected.getARGB());
    }
    // The panel does not own the look and feel, so it is detached while both still exist.
    panel.setLookAndFeel(nullptr);
}

// A palette with deferred set-up: its one PostInit serves both bases.
class DeferredPalette final : public JuceIDPanel, public VyPostInit
{
public:
    void PostInit() override { ++calls; }
    int calls = 0;
};

TEST(JuceIDPanelTest, OnePostInitOverridesBothBases)
{
    DeferredPalette palette;
    // The casts call through each base's own virtual function; a count of 2 shows that both reach
    // the same override.
    static_cast<JuceIDPanel&>(palette).PostInit();
    static_cast<VyPostInit&>(palette).PostInit();
    EXPECT_EQ(palette.calls, 2);
}

} // namespace
