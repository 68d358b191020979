// The operator selector of filters: the operators each editor kind offers, the value fields'
// states per operator and the side-by-side layout.

#include "ui/properties/ZelOperatorFilterComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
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
    for (const Step& step : {Step{10, true, true}, Step{6, true, false}, Step{10, true, true}, Step{19, false, false}})
    {
        combo.setSelectedId(step.code, juce::sendNotificationSync);
        EXPECT_EQ(first.isEnabled(), step.enabled) << step.code;
        EXPECT_EQ(second.isEnabled(), step.enabled) << step.code;
        EXPECT_EQ(second.isVisible(), step.secondVisible) << step.code;
    }
    EXPECT_EQ(first.getText(), "3");
    EXPECT_EQ(second.getText(), "9");
}

TEST(ZelOperatorFilterComponentTest, LayoutSharesTheParentsWidth)
{
    struct Case
    {
        int width;
        bool two;
        juce::Rectangle<int> combo;
        juce::Rectangle<int> first;
        juce::Rectangle<int> second; // only with two
    };
    const std::vector<Case> cases = {
        {240, true, {0, 0, 80, 22}, {80, 0, 76, 22}, {160, 0, 76, 22}},
        {269, true, {0, 0, 89, 22}, {89, 0, 86, 22}, {179, 0, 86, 22}},
        {270, true, {0, 0, 90, 22}, {90, 0, 86, 22}, {180, 0, 86, 22}},
        {240, false, {0, 0, 90, 22}, {90, 0, 150, 22}, {}},
        {179, false, {0, 0, 89, 22}, {89, 0, 90, 22}, {}},
        {180, false, {0, 0, 90, 22}, {90, 0, 90, 22}, {}},
    };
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
        combo.setSelectedId(row.two ? ZelOperatorFilterComponent::Between : ZelOperatorFilterComponent::Equal,
                            juce::sendNotificationSync);
        EXPECT_EQ(combo.getBounds(), row.combo) << row.width << (row.two ? " two" : " one");
        EXPECT_EQ(first.getBounds(), row.first) << row.width;
        if (row.two)
        {
            EXPECT_EQ(second.getBounds(), row.second) << row.width;
        }
    }
}

TEST(ZelOperatorFilterComponentTest, WithoutAParentNothingIsPlaced)
{
    juce::Component first;
    first.setBounds(5, 6, 7, 8);
    ZelOperatorFilterComponent combo(4, &first, nullptr);
    combo.setSelectedId(ZelOperatorFilterComponent::Equal, juce::sendNotificationSync);
    EXPECT_EQ(first.getBounds(), juce::Rectangle<int>(5, 6, 7, 8));
}
} // namespace
