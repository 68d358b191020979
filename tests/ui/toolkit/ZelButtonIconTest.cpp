/*
 * Checks the icon button through its accessors, its rendered pixels and its click handling. The
 * drawing cases render a button to an image, then either read its middle pixel or compare the
 * whole picture with that of a button of type 19, which has no icon. The click case goes through
 * the message queue, so it pumps messages until the handler has run.
 */
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/toolkit/ZelButtonIcon.h"

#include <gtest/gtest.h>

namespace
{
TEST(ZelButtonIconTest, InsetAndShapeOfEveryType)
{
    // Indexed by type, so the order matters: type 3 has inset 6, which the narrow button below
    // relies on.
    const int insets[] = {3, 3, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int type = 0; type < 19; ++type)
    {
        ZelButtonIcon button(type, "b");
        EXPECT_EQ(button.GetIconInset(), insets[type]) << "type " << type;
        EXPECT_FALSE(button.GetIconShape().isEmpty()) << "type " << type;
    }
    // One value just below the range 0 to 18, one just above it and one far outside.
    for (int type : {-1, 19, 1000})
    {
        ZelButtonIcon button(type, "b");
        EXPECT_EQ(button.GetIconInset(), 0) << "type " << type;
        EXPECT_TRUE(button.GetIconShape().isEmpty()) << "type " << type;
    }
}

// Every pixel of the rendering has the background's colour: the icon left no trace.
bool DrawsOnlyItsBackground(ZelButtonIcon& button)
{
    // Only the bounds are copied, so a caller must leave colours, enabled state and toggle state
    // at their defaults, or the backgrounds would differ as well.
    ZelButtonIcon reference(19, "reference");
    reference.setBounds(button.getBounds());
    const juce::Image drawn = RenderComponent(button);
    const juce::Image background = RenderComponent(reference);
    for (int y = 0; y < drawn.getHeight(); ++y)
        for (int x = 0; x < drawn.getWidth(); ++x)
            if (drawn.getPixelAt(x, y) != background.getPixelAt(x, y))
                return false;
    return true;
}

TEST(ZelButtonIconTest, ButtonWithoutIconAreaOrShapeDrawsOnlyItsBackground)
{
    // Only the width runs out: 10 - 2 * 6 = -2, while the height still leaves 24 - 12 = 12.
    ZelButtonIcon narrow(3, "minus"); // inset 6: a 10-pixel button leaves no icon area
    narrow.setBounds(0, 0, 10, 24);
    EXPECT_TRUE(DrawsOnlyItsBackground(narrow));

    ZelButtonIcon unknown(19, "none");
    unknown.setBounds(0, 0, 24, 24);
    EXPECT_TRUE(DrawsOnlyItsBackground(unknown));

    ZelButtonIcon plus(2, "plus"); // the comparison does see an icon
    plus.setBounds(0, 0, 24, 24);
    EXPECT_FALSE(DrawsOnlyItsBackground(plus));
}

TEST(ZelButtonIconTest, IconTakesTheTextColourAndHalfAlphaWhenDisabled)
{
    // Type 15 has inset 4, so 24 pixels leave a 16-pixel area; the square then covers 6 to 18, and
    // (12, 12) is its centre.
    ZelButtonIcon button(15, "square"); // a filled square from 2 to 14 of 16
    button.setBounds(0, 0, 24, 24);
    // A transparent background leaves the icon's own colour in the middle of the rendering.
    button.setColour(juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    EXPECT_EQ(RenderComponent(button).getPixelAt(12, 12), juce::Colours::white);

    button.setEnabled(false);
    const juce::Colour dimmed = RenderComponent(button).getPixelAt(12, 12);
    EXPECT_NEAR(dimmed.getAlpha(), 128, 2);
    EXPECT_NEAR(dimmed.getRed(), 255, 3); // premultiplied storage rounds

    // Enabled again first, because the dimming would otherwise halve the red too.
    button.setEnabled(true);
    button.setToggleState(true, juce::dontSendNotification);
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    button.setColour(juce::TextButton::textColourOnId, juce::Colours::red);
    EXPECT_EQ(RenderComponent(button).getPixelAt(12, 12), juce::Colours::red);
}

TEST(ZelButtonIconTest, ClickKeepsItsModifierKeysBeforeTheListenersRun)
{
    ZelButtonIcon button(0, "refresh");
    EXPECT_TRUE(button.GetLastModifiers().getRawFlags() == 0);
    juce::ModifierKeys seenByListener;

    const juce::ModifierKeys saved = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::ctrlModifier);
    bool clicked = false;
    button.onClick = [&] {
        seenByListener = button.GetLastModifiers();
        clicked = true;
    };
    // The click is posted, not run here, so the global modifiers must stay replaced until the pump
    // returns.
    button.triggerClick();
    EXPECT_TRUE(PumpUntil([&] { return clicked; }, 2000));
    juce::ModifierKeys::currentModifiers = saved;

    EXPECT_TRUE(button.GetLastModifiers().isCtrlDown());
    EXPECT_TRUE(seenByListener.isCtrlDown());
}
} // namespace
