#include "ui/toolkit/ZelErrorDialog.h"

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/toolkit/ZelLabel.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelTextEditor.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

TEST(ZelErrorDialogTest, WithoutDetailsThereIsNoMoreInfo)
{
    ZelErrorDialog dialog(7, L"lost", {});
    EXPECT_EQ(dialog.getWidth(), 600);
    EXPECT_EQ(dialog.getHeight(), 160);
    EXPECT_FALSE(dialog.GetMoreInfoButton().isVisible());
    EXPECT_FALSE(dialog.GetDeveloperInfo().isVisible());
    EXPECT_EQ(dialog.GetErrorLabel().getText(), "7 lost");
    EXPECT_EQ(dialog.GetErrorLabel().getName(), "ErrorLabel");
    EXPECT_EQ(dialog.GetDeveloperInfo().getName(), "DeveloperInfoText");
    EXPECT_EQ(dialog.GetDeveloperInfo().getText(), "7 lost");
    EXPECT_EQ(dialog.GetErrorLabel().getJustificationType(), juce::Justification::top);
}

TEST(ZelErrorDialogTest, MoreInfoTogglesTheDetailsAndTheSize)
{
    ZelErrorDialog dialog(17, L"locked", {ZelErrorInfo(3, L"first"), ZelErrorInfo(4, L"second")});
    juce::TextButton& more = dialog.GetMoreInfoButton();
    ASSERT_TRUE(more.isVisible());
    EXPECT_FALSE(more.getWantsKeyboardFocus());
    EXPECT_EQ(dialog.GetDeveloperInfo().getText(), "17 locked\n\nfirst\n\nsecond");
    EXPECT_TRUE(dialog.GetDeveloperInfo().isMultiLine());
    // Collapsed: label over the content area, the field squeezed below it.
    EXPECT_EQ(dialog.GetErrorLabel().getBounds(), Rect(130, 10, 340, 100));
    EXPECT_EQ(dialog.GetDeveloperInfo().getBounds(), Rect(10, 116, 580, 0));
    EXPECT_EQ(more.getBounds(), Rect(10, 126, 80, 24));
    EXPECT_EQ(more.getButtonText(), "More Info");

    ScriptedModalService::PressButton(dialog, "More Info");
    EXPECT_EQ(dialog.getHeight(), 350);
    EXPECT_TRUE(dialog.GetDeveloperInfo().isVisible());
    EXPECT_EQ(more.getButtonText(), "Less Info");
    EXPECT_EQ(dialog.GetErrorLabel().getBounds(), Rect(130, 10, 340, 100));
    EXPECT_EQ(dialog.GetDeveloperInfo().getBounds(), Rect(10, 120, 580, 186));
    EXPECT_EQ(more.getBounds(), Rect(10, 316, 80, 24));
    EXPECT_EQ(dialog.GetOkButton()->getBounds(), Rect(510, 316, 80, 24));

    ScriptedModalService::PressButton(dialog, "Less Info");
    EXPECT_EQ(dialog.getWidth(), 600);
    EXPECT_EQ(dialog.getHeight(), 160);
    EXPECT_FALSE(dialog.GetDeveloperInfo().isVisible());
    EXPECT_EQ(more.getButtonText(), "More Info");
}

TEST(ZelErrorDialogTest, WarningSignIsTranslucentRedWithTheMarkCutOut)
{
    ZelErrorDialog dialog(7, L"lost", {});
    const juce::Image image = RenderComponent(dialog);
    // Nothing is painted behind the sign: the background is transparent.
    const juce::Colour inTriangle = image.getPixelAt(20, 90);
    EXPECT_EQ(inTriangle.getAlpha(), 0x55);
    EXPECT_EQ(inTriangle.getRed(), 0xFF);
    EXPECT_NEAR(inTriangle.getGreen(), 0x55, 2) << inTriangle.toString(); // premultiplied storage rounds
    EXPECT_NEAR(inTriangle.getBlue(), 0x55, 2);
    // The middle of the "!" stem (centred in the box -12..108) is cut out.
    bool cutOut = false;
    for (int y = 30; y < 60 && !cutOut; ++y)
        cutOut = image.getPixelAt(48, y).getAlpha() == 0;
    EXPECT_TRUE(cutOut);
    EXPECT_EQ(image.getPixelAt(48, 5).getAlpha(), 0x55); // triangle above the mark
}
} // namespace
