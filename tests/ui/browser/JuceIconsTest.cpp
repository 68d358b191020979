// The icon set and the picture component of the asset panel.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "testing/ui/ComponentSnapshot.h"
#include "ui/browser/JuceIcons.h"
#include "ui/browser/VyImagePreviewComponent.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace icons_test {

// GetIcon returns a reference to a stored path, so comparing addresses shows whether two kinds
// share one icon, which comparing shapes could not prove.
TEST(JuceIcons, KindsWithoutTheirOwnIconGetTheGeneralOne)
{
    const JuceIcons& icons = JuceIcons::GetInstance();
    const juce::Path& general = icons.GetIcon(0);
    EXPECT_FALSE(general.isEmpty());
    // 42 and -1 stand for kinds outside the set: they must fall back to the icon of kind 0 as
    // well.
    for (int kind : {5, 7, 8, 9, 10, 14, 18, 42, -1})
        EXPECT_EQ(&icons.GetIcon(kind), &general) << kind;
    std::vector<const juce::Path*> own;
    for (int kind : {1, 2, 3, 4, 6, 12, 13, 16}) {
        const juce::Path& icon = icons.GetIcon(kind);
        EXPECT_NE(&icon, &general) << kind;
        EXPECT_FALSE(icon.isEmpty()) << kind;
        // Each icon is compared with those before it, so the eight kinds are checked pairwise.
        for (const juce::Path* other : own)
            EXPECT_NE(other, &icon) << kind;
        own.push_back(&icon);
    }
    EXPECT_FALSE(icons.GetObjFuncAltIcon().isEmpty());
    EXPECT_FALSE(icons.GetImageIcon().isEmpty());
    EXPECT_NE(&icons.GetObjFuncAltIcon(), &icons.GetIcon(4));
}

// Both colours are opaque, so rendered pixels can be compared exactly with these values.
constexpr juce::uint32 kBackground = 0xFF203040;
constexpr juce::uint32 kText = 0xFFE0C000;

void Colour(VyImagePreviewComponent& picture)
{
    picture.setColour(ZelLookAndFeel::WidgetBackgroundColourId, juce::Colour(kBackground));
    picture.setColour(ZelLookAndFeel::DefaultTextColourId, juce::Colour(kText));
}

TEST(VyImagePreviewComponent, ANullImageDrawsThePlaceholderInsideTheBoundsLessTen)
{
    VyImagePreviewComponent picture{juce::Image()};
    EXPECT_EQ(picture.getWidth(), 300);
    EXPECT_EQ(picture.getHeight(), 300);
    Colour(picture);
    const juce::Image image = RenderComponent(picture);
    SaveComponentSnapshot(picture);
    int textPixels = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            const juce::uint32 pixel = image.getPixelAt(x, y).getARGB();
            // The bounds less 10 on each side: x and y from 10 to 289, an area of 280 by 280.
            const bool inside = x >= 10 && x < 290 && y >= 10 && y < 290;
            if (!inside)
                ASSERT_EQ(pixel, kBackground) << x << "," << y;
            // Counts only pixels of the pure text colour; blended edge pixels are left out, so the
            // test asks for a minimum and not an exact number.
            textPixels += pixel == kText ? 1 : 0;
        }
    }
    EXPECT_GT(textPixels, 1000) << "the placeholder is drawn in colour 7";

    // Less 10 on each side, 15 by 8 would become -5 by -12, so no area is left for the
    // placeholder.
    picture.setSize(15, 8); // sizes less than 20: nothing but the background
    const juce::Image small = RenderComponent(picture);
    EXPECT_EQ(small.getPixelAt(7, 4).getARGB(), kBackground);
}

// The scale is 300 / 600 = 0.5, so the picture becomes 300 by 150 and starts at y = (300 - 150) /
// 2 = 75. It covers rows 75 to 224: the probes at 77 and 222 are red, those at 72 and 227 show the
// background.
TEST(VyImagePreviewComponent, AWideImageFillsTheWidthCentredVertically)
{
    juce::Image source(juce::Image::RGB, 600, 300, false);
    source.clear(source.getBounds(), juce::Colours::red);
    VyImagePreviewComponent picture(source);
    // Copies of a juce::Image share their pixels, so a component that merely kept such a copy
    // would now draw blue.
    source.clear(source.getBounds(), juce::Colours::blue); // the component drew from its own copy
    Colour(picture);
    const juce::Image image = RenderComponent(picture);
    SaveComponentSnapshot(picture);
    const juce::uint32 red = juce::Colours::red.getARGB();
    // 300 x 150 from y 75 (edge pixels are blended by the resampling, so probes keep 2 away).
    EXPECT_EQ(image.getPixelAt(2, 150).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(297, 150).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(150, 77).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(150, 222).getARGB(), red);
    EXPECT_EQ(image.getPixelAt(150, 72).getARGB(), kBackground);
    EXPECT_EQ(image.getPixelAt(150, 227).getARGB(), kBackground);
}

} // namespace icons_test
