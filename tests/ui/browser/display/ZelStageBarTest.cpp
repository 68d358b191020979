// The stage-distribution bar painted into an image.

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <vector>

#include "soapH.h"
#include "ui/browser/display/ImagePixels.h"
#include "ui/browser/display/ZelStageBar.h"

namespace stage_bar_test {

using display_test::CountPixels;

// Draws the stage bar into a 20-pixel-high in-memory image and judges it by reading pixels back.
// Paint fills the image with the opaque background and then lets ZelStageBar draw over it with the
// stage rules of TestStages, so a pixel still equal to kBackground was left alone. The percentage
// is looked for by counting coloured pixels at x 0 to 39, the bar by single pixels from x 44 on; a
// width of 144 therefore leaves 100 pixels of bar.
constexpr juce::uint32 kBackground = 0xff000000;
constexpr int kFinal = 9;

// Stage colours: 3 blue-ish, 5 yellow-ish, the final stage 9 magenta; stage 7 counts as final.
ZelStageBar::Stages TestStages()
{
    ZelStageBar::Stages stages;
    stages.finalStage = kFinal;
    stages.clamp = [](int stage) { return stage == 7 ? kFinal : stage; };
    stages.colour = [](int stage) {
        static const std::map<int, juce::uint32> colours{{3, 0xff1020f0}, {5, 0xfff0e010}, {kFinal, 0xffe010e0}};
        const auto found = colours.find(stage);
        // Grey differs from the three known colours, so a segment coloured by an unclamped stage 7
        // would fail the pixel checks.
        return juce::Colour(found == colours.end() ? 0xff808080 : found->second);
    };
    return stages;
}

ZelItem::PageStageInfo Entry(int stage, int pages)
{
    vys__array row;
    ZelItem::PageStageInfo info(row);
    info.stageId = stage;
    info.pageCount = pages;
    return info;
}

juce::Image Paint(int width, const std::vector<ZelItem::PageStageInfo>& entries)
{
    juce::Image image(juce::Image::ARGB, width, 20, true);
    {
        // The inner scope ends the Graphics before the image is returned, so drawing is finished
        // when pixels are read.
        juce::Graphics g(image);
        g.fillAll(juce::Colour(kBackground));
        ZelStageBar::Paint(g, {0, 0, width, 20}, entries, TestStages());
    }
    return image;
}

// The colour of the bar's row of pixels at x (the middle row).
juce::uint32 BarPixel(const juce::Image& image, int x)
{
    return image.getPixelAt(x, 10).getARGB();
}

TEST(ZelStageBar, AllPagesInTheFinalStageShowOneHundredInGreenAndTheFinalColour)
{
    // Stage 7 clamps to 9, so 2 + 3 of 5 pages are done: 100%.
    const juce::Image image = Paint(144, {Entry(kFinal, 2), Entry(7, 3)});
    EXPECT_GT(CountPixels(image, 0, 40, juce::Colours::green), 0) << "the percentage in green";
    EXPECT_EQ(CountPixels(image, 0, 40, juce::Colours::red), 0);
    for (int x = 44; x < 144; ++x)
        ASSERT_EQ(BarPixel(image, x), 0xffe010e0u) << x;
}

TEST(ZelStageBar, MixedStagesGiveSegmentsInListOrderAndTheDonePagesLast)
{
    // T = 10 pages over W = 100 pixels: 5 -> 50, 3 -> 20, done 3 -> 30.
    const juce::Image image = Paint(144, {Entry(5, 5), Entry(kFinal, 3), Entry(3, 2)});
    EXPECT_GT(CountPixels(image, 0, 40, juce::Colours::red), 0) << "30% is below 100: red";
    struct Span
    {
        int from;
        int to;
        juce::uint32 colour;
    };
    // Ranges are half-open: 44 + 50 = 94, 94 + 20 = 114, 114 + 30 = 144. The final stage is second
    // in the list yet painted last.
    for (const Span& span : {Span{44, 94, 0xfff0e010}, Span{94, 114, 0xff1020f0}, Span{114, 144, 0xffe010e0}})
        for (int x = span.from; x < span.to; ++x)
            ASSERT_EQ(BarPixel(image, x), span.colour) << x;
    EXPECT_EQ(BarPixel(image, 42), kBackground) << "the gap between percentage and bar";
}

TEST(ZelStageBar, NoPagesDrawNothingAndANarrowBoxOnlyThePercentage)
{
    // An empty list and entries of zero pages both total 0, which leaves no share to compute.
    for (const auto& entries : {std::vector<ZelItem::PageStageInfo>{}, {Entry(5, 0), Entry(kFinal, 0)}}) {
        const juce::Image image = Paint(144, entries);
        EXPECT_EQ(CountPixels(image, 0, 144, juce::Colour(kBackground)), 144 * 20);
    }

    // A width of 44 leaves no pixels for the bar, while 1 of 2 pages still gives a red 50%.
    const juce::Image narrow = Paint(44, {Entry(5, 1), Entry(kFinal, 1)});
    EXPECT_GT(CountPixels(narrow, 0, 40, juce::Colours::red), 0);
    EXPECT_EQ(CountPixels(narrow, 40, 44, juce::Colour(kBackground)), 4 * 20);
}

} // namespace stage_bar_test
