// The PDF presets dialog in a real window, run by its menu action: a screenshot with a selected
// row, then Exit.

#include "common/VyTextUtils.h"
#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UiTestPump.h"
#include "ui/shell/KelActionComponent.h"
#include "ui/shell/PresetServerFixture.h"
#include "ui/shell/VyPresetsDialog.h"
#include "ui/toolkit/ZelLookAndFeel.h"
#include "ui/toolkit/ZelThemes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace preset_test;

// The simulated server and host presets, with the program's look and feel (light theme, the URW
// sans fonts from the profile's resources folder) as JUCE's default.
class VyPresetsDialogWindowTest : public PresetServerTest
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        PresetServerTest::SetUp();
        SetResourcesFolder(home_.Path() / "Resources");
        const fs::path fonts = home_.Path() / "Resources" / "Fonts";
        fs::create_directories(fonts);
        for (const char* name : {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf"})
            fs::copy_file(fs::path("/usr/share/fonts/opentype/urw-base35") / name, fonts / name);
        std::ofstream(home_.Path() / "ZelClient.cfg", std::ios::app)
            << "[DefaultFonts]\nRegularFilename=NimbusSans-Regular.otf\nBoldFilename=NimbusSans-Bold.otf\n";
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
        PresetServerTest::TearDown();
    }

    std::unique_ptr<ZelLookAndFeel> lookAndFeel_;
};

VyPresetsDialog* FindPresetsDialog(juce::Component& root)
{
    if (auto* found = dynamic_cast<VyPresetsDialog*>(&root))
        return found;
    for (juce::Component* child : root.getChildren())
        if (VyPresetsDialog* found = FindPresetsDialog(*child))
            return found;
    return nullptr;
}

TEST_F(VyPresetsDialogWindowTest, ThreeServerAndTwoHostPresetsOneSelectedThenExit)
{
    StorePreset(21, L"Prensa diaria", 3);
    StorePreset(7, L"Web baja resolucion", 12);
    StorePreset(30, L"Revista", 1);
    AddHostPreset("Mi preset", "Own");
    AddHostPreset("Prueba color", "Own");

    std::filesystem::path screenshot;
    juce::Rectangle<int> shown;
    const std::vector<ModalResponder::Step> steps{
        [&](juce::Component& modal) {
            VyPresetsDialog* dialog = FindPresetsDialog(modal);
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->isShowing());
            // The action sets 415 x 300; the modal window takes the native title bar after fitting
            // itself around the dialog, and without a window manager the frame it leaves goes to the
            // content, so the dialog is shown a little larger.
            EXPECT_GE(dialog->getWidth(), 415);
            EXPECT_GE(dialog->getHeight(), 300);
            shown = dialog->getBounds();
            ASSERT_EQ(dialog->GetTable().getNumRows(), 5);
            dialog->GetTable().selectRow(3);
            EXPECT_TRUE(dialog->GetAddButton().isEnabled());
            EXPECT_FALSE(dialog->GetEditButton().isEnabled());
            PumpMessages(20);
            screenshot = SaveComponentSnapshot(*dialog);

            // The selected row is painted in the selection colour (paler without the focus).
            juce::TableListBox& table = dialog->GetTable();
            const juce::Rectangle<int> row = table.getRowPosition(3, true);
            const juce::Point<int> inRow =
                dialog->getLocalPoint(&table, juce::Point<int>(row.getRight() - 10, row.getCentreY()));
            const juce::Colour painted = RenderComponent(*dialog).getPixelAt(inRow.x, inRow.y);
            const juce::Colour selected = dialog->findColour(ZelLookAndFeel::SelectedRowColourId);
            EXPECT_TRUE(painted == selected || painted == selected.withMultipliedSaturation(0.6f))
                << painted.toDisplayString(true) << " " << selected.toDisplayString(true);
        },
        ModalResponder::ClickButton("Exit"),
    };
    ModalResponder responder(steps);
    KelActionComponent::ShowPdfPresets();
    EXPECT_EQ(responder.StepsDone(), 2);
    ASSERT_FALSE(screenshot.empty());
    CheckScreenshotFile(screenshot, shown.getWidth(), shown.getHeight());
}

} // namespace
