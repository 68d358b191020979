/*
 * Drives the insertion point bar as a user would and checks what it shows and reports. Names set
 * on the bar are read back from its label, and clicks on the two buttons travel through the JUCE
 * message loop to recording listeners that note them in order. The buttons start disabled, so a
 * test that clicks has to enable them first.
 */
#include "ui/panels/ZelInsertionPointsMainComp.h"
#include "ui/toolkit/ZelButtonIcon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class InsPointRecordingListener : public ZelInsertionPointsMainComp::ZelInsertionPointsMainCompListener
{
public:
    void OnNextInsertionPoint() override { calls.push_back("next"); }
    void OnPreviousInsertionPoint() override { calls.push_back("previous"); }

    std::vector<std::string> calls;
};

// triggerClick() only posts the click, so the message loop has to run before a listener hears of
// it. The loop stops as soon as the list has the expected length and gives up after 200 rounds of
// 10 ms, about 2 s, leaving the caller's comparison to fail.
void ClickAndWait(juce::Button& button, const std::vector<std::string>& calls, size_t expected)
{
    button.triggerClick();
    for (int i = 0; i < 200 && calls.size() < expected; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
}
} // namespace

TEST(ZelInsertionPointsMainCompTest, EiNameShowsTheTextOrEiNone)
{
    struct Row
    {
        juce::String name;
        juce::String shown;
    };
    // The last name is split before its final letter because a hex escape takes in all hex digits
    // that follow it, and that letter is one.
    const Row rows[] = {
        {"", "EI none"},
        {"Front page", "Front page"},
        {"  spaced  ", "  spaced  "},
        {juce::String(juce::CharPointer_UTF8("Espa\xc3\xb1" "a")), juce::String(juce::CharPointer_UTF8("Espa\xc3\xb1" "a"))},
    };
    ZelInsertionPointsMainComp bar;
    EXPECT_EQ(bar.GetEiLabel().getName(), "type");
    EXPECT_FALSE(bar.GetEiLabel().isEditable());
    for (const Row& row : rows)
    {
        bar.SetEiName(row.name);
        EXPECT_EQ(bar.GetEiLabel().getText(), row.shown) << row.name;
    }
}

TEST(ZelInsertionPointsMainCompTest, ButtonsStartDisabledAndNeverTakeTheFocus)
{
    ZelInsertionPointsMainComp bar;
    EXPECT_FALSE(bar.GetPreviousButton().isEnabled());
    EXPECT_FALSE(bar.GetNextButton().isEnabled());
    EXPECT_FALSE(bar.getWantsKeyboardFocus());
    EXPECT_FALSE(bar.getMouseClickGrabsKeyboardFocus());
    for (juce::Button* button : {static_cast<juce::Button*>(&bar.GetPreviousButton()),
                                 static_cast<juce::Button*>(&bar.GetNextButton())})
        EXPECT_FALSE(button->getMouseClickGrabsKeyboardFocus());
    EXPECT_EQ(bar.GetPreviousButton().GetIconInset(), 4); // icon 9
    EXPECT_EQ(bar.GetNextButton().GetIconInset(), 4);     // icon 7

    bar.EnablePrevious(true);
    EXPECT_TRUE(bar.GetPreviousButton().isEnabled());
    EXPECT_FALSE(bar.GetNextButton().isEnabled());
    bar.EnableNext(true);
    bar.EnablePrevious(false);
    EXPECT_FALSE(bar.GetPreviousButton().isEnabled());
    EXPECT_TRUE(bar.GetNextButton().isEnabled());
}

TEST(ZelInsertionPointsMainCompTest, ClicksReachEachListenerOnce)
{
    ZelInsertionPointsMainComp bar;
    InsPointRecordingListener first;
    InsPointRecordingListener second;
    bar.AddListener(&first);
    bar.AddListener(&first); // once only
    bar.AddListener(nullptr);
    bar.AddListener(&second);
    bar.EnablePrevious(true);
    bar.EnableNext(true);

    // The second wait expects 2, since the list still holds the first click.
    ClickAndWait(bar.GetPreviousButton(), second.calls, 1);
    ClickAndWait(bar.GetNextButton(), second.calls, 2);
    const std::vector<std::string> expected{"previous", "next"};
    EXPECT_EQ(first.calls, expected);
    EXPECT_EQ(second.calls, expected);

    juce::TextButton stranger("other");
    // Called directly with a button that is not the bar's own, which must add nothing to the two
    // calls already noted.
    bar.buttonClicked(&stranger);
    EXPECT_EQ(first.calls.size(), 2u);
}

TEST(ZelInsertionPointsMainCompTest, Layout)
{
    ZelInsertionPointsMainComp bar;
    // The buttons are 16 wide with gaps of 9: 10 + 16 + 9 = 35 and 35 + 16 + 9 = 60. The label
    // ends at 60 + 235 = 295, 5 short of the width.
    bar.setSize(300, 50);
    EXPECT_EQ(bar.GetPreviousButton().getBounds(), juce::Rectangle<int>(10, 15, 16, 16));
    EXPECT_EQ(bar.GetNextButton().getBounds(), juce::Rectangle<int>(35, 15, 16, 16));
    EXPECT_EQ(bar.GetEiLabel().getBounds(), juce::Rectangle<int>(60, 15, 235, 20));
}
