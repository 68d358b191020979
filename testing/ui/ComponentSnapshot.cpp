#include "testing/ui/ComponentSnapshot.h"

#include <gtest/gtest.h>

juce::Image RenderComponent(juce::Component& component)
{
    return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
}

std::filesystem::path SaveComponentSnapshot(juce::Component& component, const juce::String& suffix)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    juce::String name = test != nullptr ? juce::String(test->test_suite_name()) + "." + test->name() : "snapshot";
    name = name.replaceCharacter('/', '_') + suffix + ".png";

    const std::filesystem::path folder = std::filesystem::path(ZEL_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name.toStdString();

    juce::File file(juce::String::fromUTF8(path.c_str()));
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    if (!out.openedOk() || !png.writeImageToStream(RenderComponent(component), out))
        ADD_FAILURE() << "cannot write " << path;
    return path;
}
