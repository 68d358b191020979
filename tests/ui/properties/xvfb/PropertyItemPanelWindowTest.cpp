// The item panel in a real window: an editorial item's properties, and three pages whose names
// differ (the name field empty and paler), saved as screenshots.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/VyTextUtils.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/properties/PropertySheetTestSupport.h"
#include "ui/properties/ZelPropertyItemPanel.h"
#include "ui/properties/ZelTextPropertyComponent.h"
#include "ui/properties/xvfb/SheetWindowSupport.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

namespace property_sheet_test::item_panel_window_test {

/** The sheets' fixture with the URW sans fonts in the profile and the program's look and feel in
    the light scheme. */
class ItemPanelWindowTest : public PropertySheetTest
{
protected:
    // home_ is ready as soon as the fixture is constructed, so the fonts can be copied before the
    // base SetUp runs with the settings that name them. The assertion at the end stops a test from
    // running its body when the window never shows.
    void SetUp() override
    {
        sheet_window_test::UseWindowFonts(home_.Path());
        PropertySheetTest::SetUp();
        Grant(kEdit);
        lookAndFeel_ = std::make_unique<ZelLookAndFeel>(true);
        // JUCE keeps only a raw pointer to the default look and feel, so lookAndFeel_ has to stay
        // alive until TearDown has put the default back.
        juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel_.get());
        lookAndFeel_->setColourScheme(ZelThemeLight);
        lookAndFeel_->ApplyColours();
        panel_.setSize(420, 640);
        panel_.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        panel_.setVisible(true);
        ASSERT_TRUE(PumpUntil([this] { return panel_.isShowing(); }, 2000));
    }

    // The panel is emptied and its window closed while the look and feel still exists. Only then
    // is the default reset to JUCE's own and the object deleted, because panel_ is a member and
    // outlives this call.
    void TearDown() override
    {
        panel_.SetItems({});
        panel_.removeFromDesktop();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        lookAndFeel_.reset();
        SetResourcesFolder({});
        PropertySheetTest::TearDown();
    }

    server_call_test::HostSettings Settings() override { return sheet_window_test::WindowFontSettings(); }

    // The editor is found by its label, so call this after the items are set. A missing row throws
    // here and a row of another type throws from the cast, which fails the test in both cases.
    ZelTextPropertyComponent& NameEditor()
    {
        std::vector<ZelPropertyComponent*> editors;
        panel_.GetEditors(editors);
        for (ZelPropertyComponent* editor : editors)
            if (editor->GetProperty().GetLabel() == L"Name")
                return dynamic_cast<ZelTextPropertyComponent&>(*editor);
        throw std::runtime_error("no name editor");
    }

    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
    ZelPropertyItemPanel panel_;
};

TEST_F(ItemPanelWindowTest, AnEditorialItem)
{
    panel_.SetItem(Item(EiRow(40, L"Portada", kTypeOneUnit, 21)
                            .Rows(27, {AuxValue(12, L"Secci\u00f3n", 7, true, false, I(5), 40)})
                            .Rows(28, {Channel(3, L"Papel", true), Channel(7, L"Web", false)})));
    PumpMessages(50);
    EXPECT_EQ(NameEditor().GetBody().GetEditor().getText(), "Portada");
    CheckScreenshotFile(SaveComponentSnapshot(panel_), 420, 640);
}

TEST_F(ItemPanelWindowTest, ThreePagesWithDifferentNames)
{
    panel_.SetItems({Item(PageRow(30, 3, kOtherUnit, 1)), Item(PageRow(31, 4, kOtherUnit, 1)),
                     Item(PageRow(32, 5, kOtherUnit, 1))});
    PumpMessages(50);
    ZelTextPropertyComponent& name = NameEditor();
    EXPECT_TRUE(name.GetBody().GetEditor().getText().isEmpty());
    // Colour ids are plain integers, so a text row can carry one declared by another component
    // class. isColourSpecified looks only at the component's own colours, so a colour from the
    // look and feel would not satisfy it.
    const int id = juce::BooleanPropertyComponent::backgroundColourId;
    EXPECT_TRUE(name.isColourSpecified(id)) << "the differing field is drawn paler";
    EXPECT_LT(name.findColour(id).getFloatAlpha(), 1.0f);
    CheckScreenshotFile(SaveComponentSnapshot(panel_), 420, 640);
}

} // namespace property_sheet_test::item_panel_window_test
