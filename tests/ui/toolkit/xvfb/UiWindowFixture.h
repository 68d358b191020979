#pragma once
// The set-up shared by the toolkit's tests with real windows.

#include "TestTemporaryHome.h"
#include "common/VyTextUtils.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

/** A profile folder, a resources folder with the URW sans fonts and the program's look and feel as
    JUCE's default, in the light theme. Tear-down resets JUCE's default before the look and feel
    goes; the test deletes its components first. */
class UiWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        home_.UseAsHome();
        SetResourcesFolder(home_.Path() / "Resources");
        const fs::path fonts = home_.Path() / "Resources" / "Fonts";
        fs::create_directories(fonts);
        for (const char* name : {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf"})
            fs::copy_file(fs::path("/usr/share/fonts/opentype/urw-base35") / name, fonts / name);
        TestTemporaryHome::WriteFile(home_.Path() / "ZelClient.cfg",
                                     "[DefaultFonts]\nRegularFilename=NimbusSans-Regular.otf\n"
                                     "BoldFilename=NimbusSans-Bold.otf\n");
        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
        lookAndFeel_->setColourScheme(ZelThemeLight);
        lookAndFeel_->ApplyColours();
    }

    void TearDown() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        lookAndFeel_.reset();
        SetResourcesFolder({});
    }

    TestTemporaryHome home_;
    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
};
