/*
 * Draws a component into an image, stores it as a PNG and verifies such a file.
 * SaveComponentSnapshot gets its pixels from RenderComponent, and the path it returns can go to
 * CheckScreenshotFile, which reads the file back with JUCE and with an external program. Problems
 * are reported as googletest failures, not as return values.
 */
#include "testing/ui/ComponentSnapshot.h"

#include <gtest/gtest.h>

#include <set>

juce::Image RenderComponent(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

std::filesystem::path SaveComponentSnapshot(juce::Component& component, const juce::String& suffix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    juce::String name = test != nullptr ? juce::String(test->test_suite_name()) + "." + test->name() : "snapshot";
    // A parameterised test has slashes in its name: Sizes/Panel.Draws/0 with the suffix -big
    // becomes Sizes_Panel.Draws_0-big.png.
    name = name.replaceCharacter('/', '_') + suffix + ".png";

    const std::filesystem::path folder = std::filesystem::path(ZEL_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name.toStdString();

    juce::File file(juce::String::fromUTF8(path.c_str()));
    // FileOutputStream writes at the end of an existing file, so an old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    if (!out.openedOk() || !png.writeImageToStream(RenderComponent(component), out))
        ADD_FAILURE() << "cannot write " << path;
    return path;
}

void CheckScreenshotFile(const std::filesystem::path& file, int width, int height)
{
    juce::FileInputStream stream(juce::File(juce::String::fromUTF8(file.c_str())));
    const juce::Image image = juce::PNGImageFormat().decodeImage(stream);
    ASSERT_TRUE(image.isValid()) << file;
    EXPECT_EQ(image.getWidth(), width) << file;
    EXPECT_EQ(image.getHeight(), height) << file;
    std::set<juce::uint32> colours;
    // Samples a quarter of the pixels: a 100 x 60 image takes 50 x 30 = 1500 reads.
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            colours.insert(image.getPixelAt(x, y).getARGB());
    EXPECT_GT(colours.size(), 1u) << file;
    // The path goes to the program as one argument; no shell reads it.
    juce::ChildProcess identify;
    ASSERT_TRUE(identify.start(juce::StringArray{"gm", "identify", juce::String::fromUTF8(file.c_str())}));
    const juce::String output = identify.readAllProcessOutput();
    EXPECT_TRUE(output.contains("PNG " + juce::String(width) + "x" + juce::String(height))) << output;
}
