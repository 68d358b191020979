// The colour-scheme follower: thresholds, the high bytes only, installing once per change, and the
// nine colours of each scheme.

#include "ui/panels/host/UpdateColourSchemeFromHost.h"

#include "PanelHostFixture.h"

#include <array>

namespace panelhosttest
{
namespace
{

using Scheme = juce::LookAndFeel_V4::ColourScheme;

class Follower : public PanelHostFixture
{
protected:
    // Sets the host's colour 3 from 0xRRGGBB, with low bytes that must not matter.
    void SetHostColour(std::uint32_t rgb)
    {
        // Puts the byte in the high half of the 16-bit component and a fixed pattern in the low
        // half: 0x30 becomes 0x30A7.
        const auto component = [](std::uint32_t byte) { return static_cast<hs::uint16>((byte << 8) | 0xA7); };
        UI().SetInterfaceColor(3, component((rgb >> 16) & 0xFF), component((rgb >> 8) & 0xFF), component(rgb & 0xFF));
    }

    // Read from the fixture's look and feel, which is JUCE's default while the test runs, so it
    // shows what the follower installed.
    juce::uint32 WindowBackground()
    {
        return lookAndFeel_.getCurrentColourScheme().getUIColour(Scheme::windowBackground).getARGB();
    }
};

struct ThresholdRow
{
    std::uint32_t colour;
    int scheme;
};

class Thresholds : public Follower, public ::testing::WithParamInterface<ThresholdRow>
{
};

TEST_P(Thresholds, HostColourSelectsTheScheme)
{
    const ThresholdRow row = GetParam();
    EXPECT_EQ(SelectHostColourScheme(row.colour), row.scheme);
    // Flipping the lowest bit of each byte gives a different colour, 0xD55555 becoming 0xD45454.
    // The second update therefore sees a change, whatever an earlier case left behind.
    SetHostColour(row.colour ^ 0x010101);
    UpdateColourSchemeFromHost();
    SetHostColour(row.colour);
    UpdateColourSchemeFromHost();
    EXPECT_TRUE(HasColourSchemeFollowerRun());
    EXPECT_EQ(WindowBackground(), GetHostColourScheme(row.scheme).getUIColour(Scheme::windowBackground).getARGB());
    // The look and feel's own colour id has to follow the scheme as well, not just the scheme
    // object.
    EXPECT_EQ(lookAndFeel_.findColour(ZelLookAndFeel::WindowBackgroundColourId).getARGB(), WindowBackground());
}

// Three pairs of neighbouring numbers enclose the boundaries: 0xD55555 still gives scheme 1 and
// 0xD55554 scheme 2, then 0x868687 and 0x868686, 0x42C2C3 and 0x42C2C2. White and black cover the
// two ends.
INSTANTIATE_TEST_SUITE_P(Colours, Thresholds,
                         ::testing::Values(ThresholdRow{0xD55555, 1}, ThresholdRow{0xD55554, 2}, ThresholdRow{0x868687, 2},
                                           ThresholdRow{0x868686, 3}, ThresholdRow{0x42C2C3, 3},
                                           ThresholdRow{0x42C2C2, 4}, ThresholdRow{0xFFFFFF, 1}, ThresholdRow{0, 4}));

TEST_F(Follower, InstallsOnlyAfterAChange)
{
    // Below 0x42C2C3, so scheme 4 with its background 0x323232.
    SetHostColour(0x303030);
    UpdateColourSchemeFromHost();
    ASSERT_EQ(WindowBackground(), 0xFF323232u);
    // A scheme put in by hand stays while the host colour does not change.
    lookAndFeel_.setColourScheme(GetHostColourScheme(1));
    UpdateColourSchemeFromHost();
    UpdateColourSchemeFromHost();
    EXPECT_EQ(WindowBackground(), 0xFFF0F0F0u);
    // Only the low bytes change: no change.
    UI().SetInterfaceColor(3, 0x3000, 0x3000, 0x3000);
    UpdateColourSchemeFromHost();
    EXPECT_EQ(WindowBackground(), 0xFFF0F0F0u);
    // Between 0x868687 and 0xD55554, so scheme 2 replaces the one put in by hand.
    SetHostColour(0x888888);
    UpdateColourSchemeFromHost();
    EXPECT_EQ(WindowBackground(), 0xFFB8B8B8u);
}

// Nothing here calls the follower directly; opening the palette has to do it. The host colour is
// set first, and 0x535353 selects scheme 3.
TEST_F(Follower, FirstPanelViewRunsIt)
{
    // The flag belongs to the process, so after an earlier run it could not show what this opening
    // did.
    if (HasColourSchemeFollowerRun())
        GTEST_SKIP() << "the follower already ran in this process (CTest runs each case alone)";
    SetHostColour(0x535353);
    Open("Empty Toolkit Palette");
    EXPECT_TRUE(HasColourSchemeFollowerRun());
    EXPECT_EQ(WindowBackground(), 0xFF535353u);
}

// Needs no host. Schemes count from 1 and table rows from 0; the columns follow the order of
// JUCE's UIColour values, from the window background to the menu text.
TEST(HostColourSchemes, NineColoursOfEachScheme)
{
    const std::array<std::array<juce::uint32, 9>, 4> table{{
        {0xFFF0F0F0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFBDBDBD, 0xFF000000, 0xFFBEBEBE, 0xFF000000, 0xFFB2D7FF, 0xFF000000},
        {0xFFB8B8B8, 0xFFDFDFDF, 0xFFDFDFDF, 0xFF8F8F8F, 0xFF000000, 0xFFDFDFDF, 0xFF000000, 0xFF82AEDB, 0xFF000000},
        {0xFF535353, 0xFF454545, 0xFF454545, 0xFF747474, 0xFFFFFFFF, 0xFF696969, 0xFFFFFFFF, 0xFF0059D1, 0xFFFFFFFF},
        {0xFF323232, 0xFF2A2A2A, 0xFF2A2A2A, 0xFF525252, 0xFFFFFFFF, 0xFF555555, 0xFFFFFFFF, 0xFF0059D1, 0xFFFFFFFF},
    }};
    for (int scheme = 1; scheme <= 4; ++scheme)
        for (int colour = 0; colour < 9; ++colour)
            EXPECT_EQ(GetHostColourScheme(scheme).getUIColour(static_cast<Scheme::UIColour>(colour)).getARGB(),
                      table[scheme - 1][colour])
                << "scheme " << scheme << " colour " << colour;
}

} // namespace
} // namespace panelhosttest
