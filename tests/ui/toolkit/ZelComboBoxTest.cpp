// The combo box as the filters show it: a choice too long for the box ends in an ellipsis inside
// the box's text area, left of the arrow, in every size the filter rows and dialogs give it.

#include "ui/toolkit/ZelComboBox.h"

#include "testing/ui/ComponentSnapshot.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

TEST(ZelComboBoxTest, ALongChoiceEndsInAnEllipsisLeftOfTheArrow)
{
    const auto lookAndFeel = std::make_unique<ZelLookAndFeel>(true);
    lookAndFeel->setColourScheme(ZelThemeLight);
    lookAndFeel->ApplyColours();
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());
    struct Size
    {
        int width;
        int height;
    };
    // A filter row's value combo, a dialog's combo, a roomy one.
    for (const Size size : {Size{100, 17}, Size{140, 24}, Size{220, 30}})
    {
        SCOPED_TRACE(juce::String(size.width) + "x" + juce::String(size.height));
        ZelComboBox box("box");
        box.AddEntry("Luis Lector de la seccion de deportes y cultura del fin de semana", 1);
        box.PopulateEntries(false);
        box.setSelectedId(1, juce::dontSendNotification);
        box.setSize(size.width, size.height);
        const juce::Image image = RenderComponent(box);
        const juce::Colour text = box.findColour(juce::ComboBox::textColourId);
        // The text's ink: pixels near the text colour, left of the arrow's column.
        const int arrowLeft = size.width - 30;
        int right = -1;
        int ink = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < arrowLeft; ++x)
            {
                const juce::Colour pixel = image.getPixelAt(x, y);
                const int distance = std::abs(pixel.getRed() - text.getRed()) + std::abs(pixel.getGreen() - text.getGreen()) +
                                     std::abs(pixel.getBlue() - text.getBlue());
                if (pixel.getAlpha() > 0xC0 && distance < 120)
                {
                    right = std::max(right, x);
                    ++ink;
                }
            }
        EXPECT_GT(ink, 30) << "no text shows";
        EXPECT_LE(right, arrowLeft - 2) << "the text runs into the arrow";
        EXPECT_GE(right, arrowLeft - 20) << "the text was not cut where the box ends";
        SaveComponentSnapshot(box, juce::String(size.width) + "x" + juce::String(size.height));
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

} // namespace
