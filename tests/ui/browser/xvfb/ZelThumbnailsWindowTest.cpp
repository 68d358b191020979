// The thumbnail grid in a real window with the program's look and feel: focus and the selection
// colour, and a screenshot of a 3 x 2 grid.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "testing/ui/ComponentSnapshot.h"
#include "testing/ui/UiTestPump.h"
#include "ui/browser/CountingItem.h"
#include "ui/browser/thumbnails/ZelThumbnailsPanel.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace thumbnails_window_test {

// The fixture keeps its own reference to each of the six items next to whatever the panel holds,
// and releases them last.
class ThumbnailsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel_.setLookAndFeel(&lookAndFeel_);
        for (int i = 0; i < 6; ++i) {
            items_.push_back(new CountingItem(16, 100 + i, L"Cover " + std::to_wstring(i + 1)));
            panel_.AddThumbnail(items_.back());
        }
        // Exactly three cells by two, so cell i sits in column i % 3 and row i / 3. With cells of
        // 136 x 102 that makes 408 x 204.
        panel_.setSize(3 * ZelThumbnailsPanel::kCellWidth, 2 * ZelThumbnailsPanel::kCellHeight);
        panel_.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        panel_.setVisible(true);
        ASSERT_TRUE(PumpUntil([this] { return panel_.isShowing(); }, 3000));
    }

    void TearDown() override
    {
        panel_.removeFromDesktop();
        // The panel lets go of the items before the fixture's references are released, and of the
        // look while lookAndFeel_ still exists.
        panel_.Clear();
        panel_.setLookAndFeel(nullptr);
        for (CountingItem* item : items_)
            item->Release();
    }

    juce::Colour Colour(int id) const { return lookAndFeel_.findColour(id); }

    // Declared before the panel, so it also outlives it.
    ZelLookAndFeel lookAndFeel_{true};
    ZelThumbnailsPanel panel_;
    std::vector<CountingItem*> items_;
};

TEST_F(ThumbnailsWindowTest, SelectedThumbnailsAreFullColourOnlyWhileThePanelHasTheFocus)
{
    panel_.SelectIndex(1);
    // Adds to the selection and does not replace it: cells 1 and 4, both in the middle column, are
    // expected in the selection colour.
    panel_.SelectIndex(4);
    panel_.grabKeyboardFocus();
    // The window system grants the focus in its own time, so the test waits for it before drawing.
    ASSERT_TRUE(PumpUntil([this] { return panel_.hasKeyboardFocus(true); }, 3000));

    const juce::Image focused = RenderComponent(panel_);
    const juce::Colour selected = Colour(ZelLookAndFeel::SelectedRowColourId);
    // Points near the left edge of a cell, beside the picture: cell 1, then cell 4 one row down,
    // then cell 0, which is not selected and shows the plain background.
    EXPECT_EQ(focused.getPixelAt(136 + 4, 40), selected);
    EXPECT_EQ(focused.getPixelAt(136 + 4, 102 + 40), selected);
    EXPECT_EQ(focused.getPixelAt(4, 40), Colour(ZelLookAndFeel::WidgetBackgroundColourId));

    const std::filesystem::path file = SaveComponentSnapshot(panel_, "grid");
    CheckScreenshotFile(file, 408, 204);

    // Every cell has its label in the text colour below the picture.
    const juce::Colour text = Colour(ZelLookAndFeel::DefaultTextColourId);
    for (int cell = 0; cell < 6; ++cell) {
        const int left = (cell % 3) * 136;
        const int top = (cell / 3) * 102;
        int labelPixels = 0;
        // Covers a strip of 20 rows near the bottom of the cell; for cell 4 it starts at x = 139,
        // y = 180. Only pixels of the exact text colour count, not the blended edges of letters,
        // so the limit of 10 is low.
        for (int y = top + 102 - 24; y < top + 102 - 4; ++y)
            for (int x = left + 3; x < left + 136 - 11; ++x)
                labelPixels += focused.getPixelAt(x, y) == text ? 1 : 0;
        EXPECT_GT(labelPixels, 10) << "cell " << cell;
    }

    panel_.giveAwayKeyboardFocus();
    ASSERT_TRUE(PumpUntil([this] { return !panel_.hasKeyboardFocus(true); }, 3000));
    const juce::Image unfocused = RenderComponent(panel_);
    // Without the focus the selection is drawn at 60% over the background, so each channel lies
    // six tenths of the way from background to selection colour. The checks allow a difference of
    // 2 for rounding in the blend.
    const juce::Colour dimmed =
        Colour(ZelLookAndFeel::WidgetBackgroundColourId).overlaidWith(selected.withMultipliedAlpha(0.6f));
    const juce::Colour probe = unfocused.getPixelAt(136 + 4, 40);
    EXPECT_NEAR(probe.getRed(), dimmed.getRed(), 2);
    EXPECT_NEAR(probe.getGreen(), dimmed.getGreen(), 2);
    EXPECT_NEAR(probe.getBlue(), dimmed.getBlue(), 2);
    SaveComponentSnapshot(panel_, "grid_unfocused");
}

} // namespace thumbnails_window_test
