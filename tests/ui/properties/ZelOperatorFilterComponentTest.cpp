// The operator selector of filters: the operators each editor kind offers, the value fields'
// states per operator and the side-by-side layout.

#include "ui/properties/ZelOperatorFilterComponent.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Builds a selector with a single value field and reads its item ids back in display order, so the
// comparisons cover both which operators are offered and how they are sorted.
std::vector<int> OfferedCodes(int kindSet)
{
    juce::Component first;
    ZelOperatorFilterComponent combo(kindSet, &first, nullptr);
    std::vector<int> codes;
    for (int index = 0; index < combo.getNumItems(); ++index)
        codes.push_back(combo.getItemId(index));
    return codes;
}

TEST(ZelOperatorFilterComponentTest, EachKindOffersItsOperatorsInTableOrder)
{
    // Shared by numbers and by dates and colours, which must offer the same operators in the same
    // order.
    const std::vector<int> comparisons = {19, 6, 9, 10, 18, 8, 7, 17};
    struct Case
    {
        const char* kind;
        int set;
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"text", 1, {19, 6, 9, 12, 13, 16}},
        {"numbers", 4, comparisons},
        {"dates and colours", 8, comparisons},
        {"list", 16, {19, 6, 9}},
        {"path", 32, {19, 6, 9}},
        {"boolean", 64, {19, 6}},
    };
    for (const Case& row : cases)
        EXPECT_EQ(OfferedCodes(row.set), row.codes) << row.kind;

    juce::Component first;
    ZelOperatorFilterComponent combo(1, &first, nullptr);
    // Positions 3 and 4 of the text kind hold codes 12 and 13 in the table above, so this ties
    // those codes to their visible names.
    EXPECT_EQ(combo.getItemText(3), "Contain");
    EXPECT_EQ(combo.getItemText(4), "Starts With");
}

TEST(ZelOperatorFilterComponentTest, OperatorSetsTheValueFieldsStatesAndKeepsTheirContents)
{
    juce::Component parent;
    juce::TextEditor first;
    juce::TextEditor second;
    parent.addAndMakeVisible(first);
    parent.addAndMakeVisible(second);
    ZelOperatorFilterComponent combo(4, &first, &second);
    parent.addAndMakeVisible(combo);
    // Filled in before any operator is chosen, so the checks at the end can show that disabling
    // and hiding the fields leaves their text alone.
    first.setText("3");
    second.setText("9");

    EXPECT_EQ(combo.getSelectedId(), ZelOperatorFilterComponent::Unused) << "made with Unused selected";
    EXPECT_FALSE(first.isEnabled());
    EXPECT_FALSE(second.isEnabled());
    EXPECT_FALSE(second.isVisible());

    struct Step
    {
        int code;
        bool enabled;
        bool secondVisible;
    };
    // Code 10 comes twice, with 6 in between, to show that the second field returns after being
    // hidden. Code 19 comes last and disables both.
    for (const Step& step : {Step{10, true, true}, Step{6, true, false}, Step{10, true, true}, Step{19, false, false}})
    {
        combo.setSelectedId(step.code, juce::sendNotificationSync);
        EXPECT_EQ(first.isEnabled(), step.enabled) << step.code;
        // The second field is enabled together with the first even while it is hidden: code 6
        // leaves it enabled but invisible.
        EXPECT_EQ(second.isEnabled(), step.enabled) << step.code;
        EXPECT_EQ(second.isVisible(), step.secondVisible) << step.code;
    }
    EXPECT_EQ(first.getText(), "3");
    EXPECT_EQ(second.getText(), "9");
}

// Narrow, the combo takes a third (two fields) or a half (one) of the parent's width; with room it
// is as wide as its longest operator needs, at least 90.
TEST(ZelOperatorFilterComponentTest, LayoutSharesTheParentsWidth)
{
    struct Case
    {
        int width;
        bool two;
        int combo; // 0: the roomy width
    };
    // The widths stand on both sides of the limit where the share reaches 90. With two fields 269
    // / 3 gives 89 and 270 / 3 gives 90; with one, 179 / 2 gives 89 and 180 / 2 gives 90. From 90
    // on the roomy width applies.
    const std::vector<Case> cases = {{240, true, 80}, {269, true, 89}, {270, true, 0},
                                     {400, false, 0}, {179, false, 89}, {180, false, 0}};
    for (const Case& row : cases)
    {
        juce::Component parent;
        juce::Component first;
        juce::Component second;
        parent.addAndMakeVisible(first);
        parent.addAndMakeVisible(second);
        ZelOperatorFilterComponent combo(4, &first, &second);
        parent.addAndMakeVisible(combo);
        parent.setSize(row.width, 22);
        // The parent already has its size, so it is the change of operator that triggers the
        // layout checked below. A new selector starts on Unused, so either choice is a real
        // change.
        combo.setSelectedId(row.two ? ZelOperatorFilterComponent::Between : ZelOperatorFilterComponent::Equal,
                            juce::sendNotificationSync);
        // The roomy width depends on the font, so it is asked for and not written down as a
        // number.
        const int c = row.combo != 0 ? row.combo : combo.GetRoomyWidth(22);
        // For 240 with two fields the combo takes 80 and each value (240 - 80) / 2 - 4 = 76. The
        // second starts at 80 + 76 + 4 = 160, which leaves 4 pixels free at the right edge.
        const int value = row.two ? (row.width - c) / 2 - 4 : row.width - c;
        EXPECT_EQ(combo.getBounds(), juce::Rectangle<int>(0, 0, c, 22)) << row.width << (row.two ? " two" : " one");
        EXPECT_EQ(first.getBounds(), juce::Rectangle<int>(c, 0, value, 22)) << row.width;
        if (row.two)
        {
            EXPECT_EQ(second.getBounds(), juce::Rectangle<int>(c + value + 4, 0, value, 22)) << row.width;
        }
    }
}

// With room, every operator's name shows whole in the combo's font (no "Unus..."): the text's width
// and the arrow and margins fit.
TEST(ZelOperatorFilterComponentTest, WithRoomTheLongestOperatorShowsWhole)
{
    for (const int kindSet : {1, 4, 8, 16, 64})
    {
        juce::Component first;
        ZelOperatorFilterComponent combo(kindSet, &first, nullptr);
        // Sized before the font is fetched, because JUCE's look and feel derives the combo font
        // from the height of the box.
        combo.setSize(90, 22);
        const juce::Font font = combo.getLookAndFeel().getComboBoxFont(combo);
        int longest = 0;
        for (int i = 0; i < combo.getNumItems(); ++i)
            longest = std::max(longest, static_cast<int>(std::ceil(font.getStringWidthFloat(combo.getItemText(i)))));
        // Of the roomy width, 30 + 12 = 42 pixels are set aside for the arrow and margins, and the
        // longest name, rounded up to whole pixels, must fit in the rest.
        EXPECT_GE(combo.GetRoomyWidth(22) - 30 - 12, longest) << kindSet;
        EXPECT_GE(combo.GetRoomyWidth(22), 90) << kindSet;
    }
}

TEST(ZelOperatorFilterComponentTest, WithoutAParentNothingIsPlaced)
{
    juce::Component first;
    // Four different values that no layout would produce by chance, so any move or resize of the
    // field shows up in the comparison.
    first.setBounds(5, 6, 7, 8);
    ZelOperatorFilterComponent combo(4, &first, nullptr);
    combo.setSelectedId(ZelOperatorFilterComponent::Equal, juce::sendNotificationSync);
    EXPECT_EQ(first.getBounds(), juce::Rectangle<int>(5, 6, 7, 8));
}
} // namespace
