/*
 * Draws one text adornment into a recording port and compares the port's call log with a list of
 * expected strings. The fixture loads a small in-memory plug-in so that the adornment can be
 * created from its boss, installs a preferences fake that turns the mark on or off, and builds a
 * composed line with a run on it. The tests vary the flags, the preference and the objects passed
 * in, and an empty log stands for nothing drawn.
 */
#include "ui/panels/ZelInsPointAdornment.h"
#include "ui/panels/ZelPanelsIDs.h"

#include "WorkspaceFake.h"
#include "host/drawing/DrawEventData.h"
#include "host/drawing/IAdornedRun.h"
#include "host/drawing/RecordingPort.h"
#include "host/framework/PlugIn.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInResources.h"
#include "host/testing/TestHost.h"
#include "host/text/ComposedLineIDs.h"
#include "host/text/IComposedLine.h"
#include "host/text/IGlyphRun.h"
#include "host/text/detail/Composer.h"
#include "testing/model/FakeVyKelPreferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The mark's class answers the adornment, as in the plug-in's resources.
class InsPointAdornmentPlugIn
{
public:
    // plugin_ gets the address of resources_ before the body fills it in, so the resources must be
    // complete by the time Get() hands the plug-in to LoadPlugIn.
    InsPointAdornmentPlugIn() : plugin_(&resources_)
    {
        resources_.id = hs::PluginID(0x7F106100);
        resources_.name = "ins-point-adornment-test";
        resources_.bosses = {{kZelInsPointAdornmentBoss, {{hs::IID_ITEXTADORNMENT, kZelInsPointAdornmentImpl}}}};
    }
    hs::IPlugIn* Get() { return &plugin_; }

private:
    // Must stay declared before plugin_: members are built in this order and destroyed in reverse,
    // so the resources outlive the plug-in that was given their address.
    hs::PlugInResources resources_;
    hs::PlugIn plugin_;
};

// A line at x 50 from top 100 to bottom 112 (height 12) and a run 10 pt into it.
class InsPointAdornmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host_.LoadPlugIn(plugIn_.Get()));
        preferences_ = InstallWorkspaceFake<FakeVyKelPreferences>();
        ASSERT_NE(preferences_, nullptr);
        preferences_->getShowInsertionPointsAnswer = true;

        adornment_.reset(hs::CreateObject2<hs::ITextAdornment>(kZelInsPointAdornmentBoss));
        ASSERT_TRUE(adornment_);
        line_.reset(hs::CreateObject2<hs::IComposedLine>(hs::kComposedLineBoss));
        ASSERT_TRUE(line_);
        hs::text::ComposedLine composed;
        composed.span = 1;
        composed.left = 50;
        composed.top = 100;
        composed.bottom = 112;
        composed.baseline = 110;
        composed.width = 100;
        line_->Set(composed, {});
        adorned_.reset(hs::CreateObject2<hs::IAdornedRun>(hs::kAdornedRunBoss));
        ASSERT_TRUE(adorned_);
        adorned_->Set(line_.get(), 0, 1, 10);
        run_ = hs::InterfacePtr<hs::IGlyphRun>(adorned_.get(), hs::IID_IGLYPHRUN);
        ASSERT_TRUE(run_);
    }

    void TearDown() override
    {
        // The interfaces are let go while the host still runs, the run before the adorned run it
        // was queried from.
        run_.reset();
        adorned_.reset();
        line_.reset();
        adornment_.reset();
        host_->ShutDown();
    }

    std::vector<std::string> Draw(hs::int32 flags)
    {
        // A new port per call keeps the log to this one draw, so the lists of two calls cannot
        // mix.
        hs::RecordingPort port;
        hs::GraphicsData graphics;
        graphics.port = &port;
        adornment_->Draw(&graphics, flags, line_.get(), nullptr, run_.get(), nullptr);
        return port.Calls();
    }

    hs::TestHost host_;
    InsPointAdornmentPlugIn plugIn_;
    FakeVyKelPreferences* preferences_ = nullptr;
    hs::InterfacePtr<hs::ITextAdornment> adornment_;
    hs::InterfacePtr<hs::IComposedLine> line_;
    hs::InterfacePtr<hs::IAdornedRun> adorned_;
    hs::InterfacePtr<hs::IGlyphRun> run_;
};

} // namespace

TEST_F(InsPointAdornmentTest, ALineOfTwelveGetsABarOfNineUnderADiamondOfThree)
{
    EXPECT_EQ(adornment_->GetPriority(), -1073774592);
    // x = 50 + 10; h = 12: the diamond spans 58.5 to 61.5 and 100 to 103, the bar 103 to 112.
    const std::vector<std::string> path = {
        "4 new path 6",       "5 move to 60 112",   "7 line to 60 103", "7 line to 58.5 101.5",
        "7 line to 60 100",   "7 line to 61.5 101.5", "7 line to 60 103", "10 close path",
    };
    // The outline is logged twice, once for the fill and once for the stroke, with the colour set
    // again each time. A quarter of the height 12 gives the diamond its 3, and half of that the
    // 1.5 to either side of 60.
    std::vector<std::string> expected = {"11 save", "17 line width 2"};
    expected.insert(expected.end(), path.begin(), path.end());
    expected.push_back("30 rgb 1 0 0");
    expected.push_back("39 fill path");
    expected.insert(expected.end(), path.begin(), path.end());
    expected.push_back("30 rgb 1 0 0");
    expected.push_back("41 stroke path");
    expected.push_back("12 restore");
    EXPECT_EQ(Draw(0), expected);
}

TEST_F(InsPointAdornmentTest, NothingIsDrawnWhenPrintingHiddenOrWithoutTheRun)
{
    struct Row
    {
        const char* what;
        hs::int32 flags;
        bool shown;
    };
    const Row rows[] = {
        {"printing", 0x200, true},
        {"no screen adornments", 0x1000, true},
        {"both flags among others", 0x1203, true},
        {"preference off", 0, false},
    };
    for (const Row& row : rows)
    {
        // The flag rows leave the preference on, so the flags alone must stop the drawing; the
        // last row passes no flag and turns the preference off instead.
        preferences_->getShowInsertionPointsAnswer = row.shown;
        EXPECT_TRUE(Draw(row.flags).empty()) << row.what;
    }

    preferences_->getShowInsertionPointsAnswer = true;
    EXPECT_FALSE(Draw(0x1).empty()) << "other flags draw";
    // Both calls log to this one port, first without the run and then without the line, so one
    // check covers the two.
    hs::RecordingPort port;
    hs::GraphicsData graphics;
    graphics.port = &port;
    adornment_->Draw(&graphics, 0, line_.get(), nullptr, nullptr, nullptr);
    adornment_->Draw(&graphics, 0, nullptr, nullptr, run_.get(), nullptr);
    EXPECT_TRUE(port.Calls().empty()) << "a wax object missing";
}
