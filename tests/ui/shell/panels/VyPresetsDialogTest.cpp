// The presets dialog as a component, without a window: the menu action's run, columns, layout,
// buttons and row painting.

#include "ui/shell/VyPresetsDialog.h"

#include "testing/ui/ScriptedModalService.h"
#include "ui/shell/KelActionComponent.h"
#include "ui/shell/PresetServerFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace preset_test;

// Every test starts from the same three rows: 0 is "Prensa" at version 3, 1 is "Web" at version
// 12, and 2 is the host-only "Mine". The row numbers used below depend on this order.
class VyPresetsDialogTest : public PresetServerTest
{
protected:
    void SetUp() override
    {
        // The override hides the fixture's own SetUp from the test framework, so it has to be
        // called here, before presets are added.
        PresetServerTest::SetUp();
        StorePreset(21, L"Prensa", 3);
        StorePreset(7, L"Web", 12);
        AddHostPreset("Mine", "Own");
    }
};

// Paints into a cleared, transparent 40 x 20 image and returns the pixel in its middle. A painter
// that draws nothing therefore yields the transparent default colour.
juce::Colour PaintedColour(const std::function<void(juce::Graphics&)>& paint)
{
    juce::Image image(juce::Image::ARGB, 40, 20, true);
    {
        // The inner block ends the graphics context before the pixel is read.
        juce::Graphics g(image);
        paint(g);
    }
    return image.getPixelAt(20, 10);
}

TEST_F(VyPresetsDialogTest, TheMenuActionRunsTheDialogAt415By300UntilExit)
{
    ScriptedModalService modal;
    // The checks live in the callback, which would pass unnoticed if no dialog were run; this flag
    // catches that.
    bool ran = false;
    modal.AnswerDialog([&](VyJuceDialogComponent& dialog) {
        auto* presets = dynamic_cast<VyPresetsDialog*>(&dialog);
        ASSERT_NE(presets, nullptr);
        ran = true;
        // The menu action sets this size itself: a dialog constructed on its own is 420 wide.
        EXPECT_EQ(presets->getBounds(), juce::Rectangle<int>(0, 0, 415, 300));
        EXPECT_EQ(presets->GetButtonMode(), 0);
        EXPECT_EQ(presets->GetModel().GetNumRows(), 3);
        EXPECT_EQ(presets->GetTable().getNumRows(), 3);
        ScriptedModalService::PressButton(dialog, "Exit");
    });
    KelActionComponent::ShowPdfPresets();
    EXPECT_TRUE(ran);
    ASSERT_EQ(modal.Requests().size(), 1u);
    EXPECT_EQ(modal.Requests()[0].title, "Zel Presets");
    EXPECT_TRUE(modal.Requests()[0].buttonTexts.isEmpty()) << "no standard buttons";
}

TEST_F(VyPresetsDialogTest, ColumnsAndLayout)
{
    VyPresetsDialog dialog;
    EXPECT_EQ(dialog.getWidth(), 420);
    EXPECT_EQ(dialog.getHeight(), 300);
    EXPECT_EQ(dialog.GetTable().getName(), "Presets Table");
    juce::TableHeaderComponent& header = dialog.GetTable().getHeader();
    ASSERT_EQ(header.getNumColumns(true), 2);
    EXPECT_EQ(header.getColumnName(1), "Name");
    EXPECT_EQ(header.getColumnName(2), "Version");
    EXPECT_TRUE(header.isStretchToFitActive());

    dialog.setBounds(0, 0, 415, 300);
    // Content area 10, 10, 395 x 280: buttons in the bottom 24, a gap of 10, the table above.
    EXPECT_EQ(dialog.GetTable().getBounds(), juce::Rectangle<int>(10, 10, 395, 246));
    // Buttons are laid out from the right edge, 10 + 395 = 405. Exit starts at 405 - 80 = 325,
    // Edit at 325 - 10 - 80 = 235 and Add at 145. Their top is 10 + 246 + 10 = 266.
    EXPECT_EQ(dialog.GetExitButton().getBounds(), juce::Rectangle<int>(325, 266, 80, 24));
    EXPECT_EQ(dialog.GetEditButton().getBounds(), juce::Rectangle<int>(235, 266, 80, 24));
    EXPECT_EQ(dialog.GetAddButton().getBounds(), juce::Rectangle<int>(145, 266, 80, 24));
    EXPECT_EQ(header.getColumnWidth(1), 250);
    // The version column takes what the name column leaves: 395 - 250 = 145.
    EXPECT_EQ(header.getColumnWidth(2), 145);

    // Too narrow for three buttons: they shrink, Exit keeps the right edge.
    dialog.setBounds(0, 0, 150, 40);
    // The content area is now 130 x 20, so the buttons are 20 high instead of 24. Exit keeps its
    // 80, the gap takes 10, Edit gets the remaining 40, and nothing is left for Add or the table.
    EXPECT_EQ(dialog.GetExitButton().getBounds(), juce::Rectangle<int>(60, 10, 80, 20));
    EXPECT_EQ(dialog.GetEditButton().getBounds(), juce::Rectangle<int>(10, 10, 40, 20));
    EXPECT_EQ(dialog.GetAddButton().getWidth(), 0);
    EXPECT_TRUE(dialog.GetTable().getBounds().isEmpty());
}

TEST_F(VyPresetsDialogTest, SelectionEnablesTheButtonsOfTheRowsKind)
{
    VyPresetsDialog dialog;
    dialog.setBounds(0, 0, 415, 300);
    juce::TableListBox& table = dialog.GetTable();
    EXPECT_FALSE(dialog.GetAddButton().isEnabled());
    EXPECT_FALSE(dialog.GetEditButton().isEnabled());

    table.selectRow(0);
    EXPECT_FALSE(dialog.GetAddButton().isEnabled());
    EXPECT_TRUE(dialog.GetEditButton().isEnabled());
    table.selectRow(2);
    EXPECT_TRUE(dialog.GetAddButton().isEnabled());
    EXPECT_FALSE(dialog.GetEditButton().isEnabled());

    // There is no window to click in, so the handler is called directly with a made-up mouse
    // event.
    dialog.backgroundClicked(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                              0.0f, 0.0f, 0.0f, &table, &table, juce::Time(), {}, juce::Time(), 1,
                                              false));
    EXPECT_EQ(table.getNumSelectedRows(), 0);
    EXPECT_FALSE(dialog.GetAddButton().isEnabled());
    EXPECT_FALSE(dialog.GetEditButton().isEnabled());

    // Add on the host-only row: it becomes the server's, and the buttons follow.
    table.selectRow(2);
    ScriptedModalService::PressButton(dialog, "Add");
    ASSERT_EQ(Requests(kSetPresets).size(), 1u);
    ASSERT_EQ(dialog.GetModel().GetNumRows(), 3);
    // Add reloads the rows, and the new server preset lands at index 2 again, still selected. The
    // buttons have to be worked out anew although the selection did not move.
    EXPECT_EQ(dialog.GetModel().GetRow(2)->version, 1);
    EXPECT_FALSE(dialog.GetAddButton().isEnabled());
    EXPECT_TRUE(dialog.GetEditButton().isEnabled());

    // Sorting by version forwards puts the highest first.
    dialog.sortOrderChanged(2, true);
    // "Web" has version 12, against 3 for "Prensa" and 1 for the newly added "Mine".
    EXPECT_EQ(dialog.GetModel().GetRow(0)->wideName, L"Web");
}

TEST_F(VyPresetsDialogTest, RowsPaintTheLookAndFeelsColours)
{
    juce::LookAndFeel_V4 lookAndFeel;
    const juce::Colour selected(0xFF2060C0);
    // Each colour differs from the others so that a pixel tells which one was used: row 1 takes
    // 13, row 2 takes 14, and a selected row takes 12 whatever its number.
    lookAndFeel.setColour(7, juce::Colours::black);
    lookAndFeel.setColour(12, selected);
    lookAndFeel.setColour(13, juce::Colours::red);
    lookAndFeel.setColour(14, juce::Colours::blue);
    {
        VyPresetsDialog dialog;
        dialog.setLookAndFeel(&lookAndFeel);
        EXPECT_EQ(PaintedColour([&](juce::Graphics& g) { dialog.paintRowBackground(g, 1, 40, 20, false); }),
                  juce::Colours::red);
        EXPECT_EQ(PaintedColour([&](juce::Graphics& g) { dialog.paintRowBackground(g, 2, 40, 20, false); }),
                  juce::Colours::blue);
        // Nothing in the dialog has the keyboard focus: the selection is paler.
        EXPECT_EQ(PaintedColour([&](juce::Graphics& g) { dialog.paintRowBackground(g, 1, 40, 20, true); }),
                  selected.withMultipliedSaturation(0.6f));
        // Beyond the rows a cell draws nothing.
        EXPECT_EQ(PaintedColour([&](juce::Graphics& g) { dialog.paintCell(g, 3, 1, 40, 20, false); }),
                  juce::Colour());
        // The dialog does not own the look and feel, so it lets go of it while both still exist;
        // the inner block then destroys the dialog first.
        dialog.setLookAndFeel(nullptr);
    }
}

} // namespace
