#pragma once
// The check of a screenshot the tests with real windows write.

#include "CommandOutput.h"

#include <gmock/gmock.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <filesystem>
#include <set>
#include <string>

/** Decodes the PNG and checks its size and that it holds more than one colour; `gm identify` must
    read it too. */
inline void CheckScreenshot(const std::filesystem::path& file, int width, int height)
{
    juce::FileInputStream stream(juce::File(file.string()));
    const juce::Image image = juce::PNGImageFormat().decodeImage(stream);
    ASSERT_TRUE(image.isValid()) << file;
    EXPECT_EQ(image.getWidth(), width);
    EXPECT_EQ(image.getHeight(), height);
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    EXPECT_GT(colours.size(), 1u) << file;
    const std::string identified = CommandOutput("gm identify '" + file.string() + "' 2>&1");
    EXPECT_THAT(identified, ::testing::HasSubstr("PNG " + std::to_string(width) + "x" + std::to_string(height)))
        << identified;
}
