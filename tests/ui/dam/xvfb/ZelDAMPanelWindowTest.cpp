// The asset panel in a real window: its children laid out at 600 x 400, the binaries of a query
// as a table and as thumbnails.

#include "ui/dam/ZelDAMPanel.h"

#include "../DAMActionsTest.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/QueryDefinitionRows.h"
#include "ui/browser/QuerySelectorComp.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/dam/VyDAMMainComp.h"
#include "ui/toolkit/VyPostInitManager.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelPaginatorComponent.h"

#include <gtest/gtest.h>

namespace {

using namespace config_cache_test;

// Call numbers under which the simulated server's answers are registered.
constexpr int kBinaryQueries = 82;
constexpr int kBinaryQueryRun = 267;
constexpr int kThumbnailDownload = 83;

// Top-level window that the panel fills, so the bounds checked in the test follow from the
// window's 600 x 400.
class DAMPanelWindow final : public juce::Component
{
public:
    DAMPanelWindow()
    {
        setLookAndFeel(&lookAndFeel_);
        addAndMakeVisible(panel);
    }
    // The look and feel is a member and goes before the Component base, so it is detached first.
    ~DAMPanelWindow() override { setLookAndFeel(nullptr); }

    void resized() override { panel.setBounds(getLocalBounds()); }

    // Must stay ahead of panel: members are destroyed in reverse order, and the panel goes first.
    ZelLookAndFeel lookAndFeel_{true};
    ZelDAMPanel panel{nullptr};
};

class DAMPanelWindowTest : public dam_actions_test::DAMActionsTest
{
};

TEST_F(DAMPanelWindowTest, ScreenshotsInListAndThumbnailModes)
{
    // Privileges and server answers are set before the panel is built and the query is run.
    dam_test::grantedPrivileges = {1114, 1050};
    // The answer is a flat list of id and name pairs: 12 is "Recent", 7 is "Mine". The test later
    // selects 12.
    server_.SetAnswer(kBinaryQueries, SimAnswer::Data({I(12), S(L"Recent"), I(7), S(L"Mine")}));
    server_.SetAnswer(query_definition_rows::kGetQueryDef, query_definition_rows::LinesAnswer({}));
    // Thumbnail requests get an answer without data, so the second screenshot does not depend on
    // picture files.
    server_.SetAnswer(kThumbnailDownload, SimAnswer::Data({}));
    // The last array holds the three result objects, which the list must show as three items.
    server_.SetAnswer(kBinaryQueryRun,
                      SimAnswer::Data({SimValue::Array({}), I(60),
                                       SimValue::Array({SimServerRow::ServerObject(16, 501).Text(3, L"Cover").ToValue(),
                                                        SimServerRow::ServerObject(16, 503).Text(3, L"Logo").ToValue(),
                                                        SimServerRow::ServerObject(16, 504).Text(3, L"Map").ToValue()})}));
    VyPostInitManager::GetInstance().RunPostInit();
    DAMPanelWindow window;
    window.setBounds(100, 100, 600, 400);
    window.addToDesktop(0);
    window.setVisible(true);
    ASSERT_TRUE(PumpUntil([&window] { return window.isShowing(); }, 3000));
    VyDAMMainComp& main = window.panel.GetMainComp();
    main.GetQuerySelector().SetSelectedQueryId(12);
    // The test calls the handler itself after setting the selector's id, so the query runs without
    // a user's choice.
    main.QuerySelected(12);
    PumpMessages(100);

    EXPECT_TRUE(window.panel.isEnabled());
    // The top row has 4-pixel gaps: the selector spans 4 to 479, the combo starts at 483 and ends
    // at 596, 4 short of the width.
    EXPECT_EQ(main.GetQuerySelector().getBounds(), juce::Rectangle<int>(4, 4, 475, 24));
    EXPECT_EQ(main.GetDisplayCombo().getBounds(), juce::Rectangle<int>(483, 4, 113, 24));
    EXPECT_EQ(main.GetList().getBounds(), juce::Rectangle<int>(0, 40, 600, 320));
    EXPECT_EQ(main.GetImportButton().getBounds(), juce::Rectangle<int>(10, 375, 80, 20));
    // With t = 170, the paginator starts at 90 + 170 = 260 and is 2 x 170 = 340 wide, ending at
    // the right edge, 600.
    EXPECT_EQ(main.GetPaginator().getBounds(), juce::Rectangle<int>(260, 375, 340, 20)) << "t = (600 - 90) / 3";
    EXPECT_EQ(main.GetList().GetItems().size(), 3u);
    CheckScreenshotFile(SaveComponentSnapshot(window, "list"), 600, 400);

    // Combo ids start at 1 because JUCE reserves 0 for no selection; id 2 gives display mode 1.
    // The synchronous notification runs the change handler before the call returns.
    main.GetDisplayCombo().setSelectedId(2, juce::sendNotificationSync);
    PumpMessages(200);
    EXPECT_EQ(main.GetList().GetDisplayMode(), 1);
    CheckScreenshotFile(SaveComponentSnapshot(window, "thumbnails"), 600, 400);
    window.removeFromDesktop();
}

} // namespace
