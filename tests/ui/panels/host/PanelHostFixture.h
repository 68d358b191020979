#pragma once
// The set-up of the bridge's tests without a display: a host with the test plug-in loaded and the
// program's look and feel as JUCE's default.

#include "PanelHostTestPlugIn.h"

#include "TestTemporaryHome.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IPanelControlData.h"
#include "host/panels/PaletteManager.h"
#include "host/testing/TestHost.h"
#include "host/views/HostUI.h"
#include "ui/toolkit/ZelLookAndFeel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace panelhosttest
{

class PanelHostFixture : public ::testing::Test
{
protected:
    PanelHostFixture() { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel_); }

    ~PanelHostFixture() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    void SetUp() override
    {
        // No native windows, whatever the environment.
        unsetenv("DISPLAY");
        ASSERT_TRUE(host_.LoadPlugIn(plugin_.Get()));
    }

    hs::HostUI& UI() { return host_->GetUI(); }
    hs::PaletteManager& Palettes() { return UI().GetPalettes(); }
    std::vector<std::string> Texts(const std::string& kind) { return host_.GetJournal().Texts(kind); }

    hs::int32 Open(const std::string& name)
    {
        const hs::int32 panel = Palettes().Open(name);
        EXPECT_NE(panel, 0) << name;
        return panel;
    }

    ToyJuceView* ToyView(hs::int32 panel) { return FindToyView(Palettes(), panel); }

    // $HOME before the look and feel reads the client configuration.
    TestTemporaryHome home_{TestTemporaryHome::kAsHome};
    ZelLookAndFeel lookAndFeel_{true};
    PanelHostTestPlugIn plugin_;
    hs::TestHost host_;
};

} // namespace panelhosttest
