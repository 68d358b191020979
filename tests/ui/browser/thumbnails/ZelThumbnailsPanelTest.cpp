// The thumbnail grid without a window: layout, selection by clicks, removal and painting.

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

#include "ui/browser/CountingItem.h"
#include "testing/ui/ComponentSnapshot.h"
#include "ui/browser/thumbnails/ZelThumbnailsPanel.h"
#include "ui/browser/thumbnails/ZelThumbnailsViewport.h"
#include "ui/toolkit/ZelLookAndFeel.h"

namespace thumbnails_panel_test {

// Hands made-up mouse events straight to the thumbnails of a panel that has no window, then checks
// bounds, selection, notifications and rendered pixels. The fixture keeps one reference to each
// item it creates and the thumbnails take their own, so the reference counts show who still holds
// an item. Clicks go from a thumbnail through the panel to the recorder, whose log shows the order
// of the notifications. The three colours are opaque and distinct, so a rendered pixel tells what
// was painted there.
constexpr juce::uint32 kBackground = 0xFF203040;
constexpr juce::uint32 kSelected = 0xFFE04010;
constexpr juce::uint32 kText = 0xFF10E0A0;

// The press and the event share one position and one time, so the dragged flag alone says whether
// the pointer has moved since the press.
juce::MouseEvent MouseOn(juce::Component& component, juce::ModifierKeys mods, bool dragged = false)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {20.0f, 20.0f}, mods, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &component, &component, now, {20.0f, 20.0f}, now, 1, dragged);
}

// Writes down the panel's notifications as "changed" and "clicked:<name>".
class PanelRecorder : public ZelThumbnailsPanelListener
{
public:
    void ThumbnailsSelectionChanged() override { log.push_back("changed"); }
    void ThumbnailClicked(ZelThumbnailViewComp& component, const juce::MouseEvent&) override
    {
        log.push_back("clicked:" + juce::String(component.GetItem()->GetName().c_str()).toStdString());
    }
    std::vector<std::string> log;
};

class ThumbnailsPanelTest : public ::testing::Test
{
protected:
    // The panel goes first, while the recorder it notifies is still alive. Left to the members'
    // own destruction, recorder_ would die before panel_, since members are destroyed in reverse
    // order of declaration.
    void TearDown() override
    {
        panel_.reset();
        // Gives back the reference each item was created with; the thumbnails' references went
        // with the panel.
        for (CountingItem* item : items_)
            item->Release();
    }

    // Items "A", "B" ... with ids 1, 2 ..., one thumbnail each.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Place i gets id i + 1 and a one-letter name, so the third item is 3, "C".
            items_.push_back(new CountingItem(16, i + 1, std::wstring(1, static_cast<wchar_t>(L'A' + i))));
            panel_->AddThumbnail(items_.back());
        }
        panel_->AddListener(&recorder_);
    }

    // "A.C.." : the names of the selected thumbnails in their places.
    std::string Selection() const
    {
        std::string text;
        // The letter stands for the place, not for the item's name: once B is removed, a selected
        // D sits in place 2 and shows as C.
        for (int i = 0; i < panel_->GetThumbnailCount(); ++i)
            text += panel_->GetThumbnail(i)->IsSelected() ? static_cast<char>('A' + i) : '.';
        return text;
    }

    // Sends both halves of a click, since a press on a selected thumbnail changes nothing until
    // the release. The index must name an existing place.
    void Click(int index, juce::ModifierKeys mods)
    {
        ZelThumbnailViewComp& thumbnail = *panel_->GetThumbnail(index);
        thumbnail.mouseDown(MouseOn(thumbnail, mods));
        thumbnail.mouseUp(MouseOn(thumbnail, mods));
    }

    std::unique_ptr<ZelThumbnailsPanel> panel_ = std::make_unique<ZelThumbnailsPanel>();
    std::vector<CountingItem*> items_;
    PanelRecorder recorder_;
};

TEST_F(ThumbnailsPanelTest, RowsHoldAsManyWholeCellsAsTheWidthTakesAndAtLeastOne)
{
    Fill(6);
    // A cell is 136 x 102. 271 is one pixel short of two cells, 272 fits two exactly, and 500 fits
    // three (408) but not four (544); 100 is narrower than a cell and still gets one.
    const struct
    {
        int width;
        int perRow;
    } rows[] = {{100, 1}, {136, 1}, {271, 1}, {272, 2}, {500, 3}};
    for (const auto& row : rows) {
        panel_->setSize(row.width, 150);
        // Rounds up: with three per row, (6 + 3 - 1) / 3 gives 2 rows.
        const int rowCount = (6 + row.perRow - 1) / row.perRow;
        // A row fills from the left before the next one starts: with three per row, thumbnail 4
        // sits at (136, 102).
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(panel_->GetThumbnail(i)->getBounds(),
                      juce::Rectangle<int>((i % row.perRow) * 136, (i / row.perRow) * 102, 136, 102))
                << "width " << row.width << ", thumbnail " << i;
        const ZelThumbnailsViewport& viewport = panel_->GetViewport();
        EXPECT_EQ(viewport.getBounds(), panel_->getLocalBounds()) << row.width;
        // Only the size counts here, so the position is dropped. The content is as wide as the
        // panel, with no strip taken off for the scroll bar.
        EXPECT_EQ(viewport.getViewedComponent()->getBounds().withPosition(0, 0),
                  juce::Rectangle<int>(row.width, rowCount * 102))
            << row.width;
        EXPECT_FALSE(viewport.isHorizontalScrollBarShown()) << row.width;
        EXPECT_TRUE(viewport.isVerticalScrollBarShown()) << row.width;
    }
}

TEST_F(ThumbnailsPanelTest, AnEmptyPanelHasAnEmptyContentAndClearReleasesTheItems)
{
    panel_->setSize(300, 200);
    EXPECT_EQ(panel_->GetViewport().getViewedComponent()->getBounds(), juce::Rectangle<int>(0, 0, 300, 0));
    EXPECT_FALSE(panel_->getWantsKeyboardFocus() == false);

    Fill(3);
    // Taken before Clear and read after it, so Clear has to empty this component and not replace
    // it.
    juce::Component& content = *panel_->GetViewport().getViewedComponent();
    EXPECT_EQ(content.getNumChildComponents(), 3);
    for (CountingItem* item : items_)
        EXPECT_EQ(item->references, 2) << "each thumbnail holds its item once";
    Click(1, {});
    ASSERT_EQ(panel_->GetLastClickedItem(), items_[1]);

    // Clear must also forget the last clicked item, because the counts fall back to the fixture's
    // one and the panel no longer keeps the item alive.
    panel_->Clear();
    EXPECT_EQ(panel_->GetThumbnailCount(), 0);
    EXPECT_EQ(content.getNumChildComponents(), 0);
    EXPECT_EQ(panel_->GetLastClickedItem(), nullptr);
    for (CountingItem* item : items_)
        EXPECT_EQ(item->references, 1);

    // A cleared panel can be filled again. After the reset below, TearDown finds panel_ null and
    // its own reset does nothing.
    panel_->AddThumbnail(items_[0]);
    panel_.reset();
    EXPECT_EQ(items_[0]->references, 1) << "the panel's destruction releases too";
}

TEST_F(ThumbnailsPanelTest, ClicksSelectAsTheModifiersSayAndNotifyInOrder)
{
    Fill(5);
    const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
    const juce::ModifierKeys right = juce::ModifierKeys::rightButtonModifier;
    const juce::ModifierKeys shift = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier;
    const juce::ModifierKeys ctrl = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier;
    const juce::ModifierKeys ctrlShift = ctrl.withFlags(juce::ModifierKeys::shiftModifier);
    // The rows form one sequence: each starts from the selection and the last clicked item that
    // the row before left. So the shift-click on E ranges from C, clicked just before, and not
    // from A, which drops A and B.
    const struct
    {
        const char* what;
        int index;
        juce::ModifierKeys mods;
        const char* selection;
    } rows[] = {
        {"click A", 0, left, "A...."},
        {"shift-click C ranges from A", 2, shift, "ABC.."},
        {"shift-click E ranges from C", 4, shift, "..CDE"},
        {"ctrl-click on a selected one deselects it", 3, ctrl, "..C.E"},
        {"right-click on one of several selected keeps them", 2, right, "..C.E"},
        {"right-click on an unselected one selects only it", 0, right, "A...."},
        {"ctrl with shift toggles", 2, ctrlShift, "A.C.."},
        {"ctrl-click on an unselected one adds it", 3, ctrl, "A.CD."},
        {"a plain click on a selected one selects only it on release", 3, left, "...D."},
    };
    for (const auto& row : rows) {
        recorder_.log.clear();
        Click(row.index, row.mods);
        EXPECT_EQ(Selection(), row.selection) << row.what;
        EXPECT_EQ(panel_->GetLastClickedItem(), items_[static_cast<size_t>(row.index)]) << row.what;
        const std::string name(1, static_cast<char>('A' + row.index));
        // Each click sends exactly one "changed" before its "clicked", even the right-click on C
        // that leaves the selection at "..C.E".
        EXPECT_EQ(recorder_.log, (std::vector<std::string>{"changed", "clicked:" + name})) << row.what;
    }

    std::vector<ZelItem*> selected;
    // The last click was on D, so the range runs backwards from D to B; the items still come in
    // grid order.
    Click(1, shift);
    panel_->GetSelectedItems(selected);
    EXPECT_EQ(selected, (std::vector<ZelItem*>{items_[1], items_[2], items_[3]}));
    juce::Array<juce::Component*> components;
    panel_->GetSelectedComponents(components);
    EXPECT_EQ(components.size(), 3);
    EXPECT_EQ(components[0], panel_->GetThumbnail(1));
}

TEST_F(ThumbnailsPanelTest, CtrlClickDeselectsButStillMakesTheLastClicked)
{
    Fill(3);
    // Fill has registered the recorder already, so this is the second time; two deliveries would
    // give four log entries instead of two.
    panel_->AddListener(&recorder_);
    panel_->AddListener(nullptr);
    Click(1, {});
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"changed", "clicked:B"})) << "a listener added twice hears once";
    Click(1, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(Selection(), "...");
    EXPECT_EQ(panel_->GetLastClickedItem(), items_[1]);
}

TEST_F(ThumbnailsPanelTest, APressOnASelectedThumbnailThatDragsSendsNoClick)
{
    Fill(3);
    Click(0, {});
    Click(2, juce::ModifierKeys::shiftModifier);
    recorder_.log.clear();
    ZelThumbnailViewComp& thumbnail = *panel_->GetThumbnail(1);
    thumbnail.mouseDown(MouseOn(thumbnail, {}));
    EXPECT_TRUE(recorder_.log.empty()) << "a press on a selected thumbnail waits for the release";
    // The moved drag cancels the click that the press left pending, so the release has nothing to
    // send.
    thumbnail.mouseDrag(MouseOn(thumbnail, {}, true));
    thumbnail.mouseUp(MouseOn(thumbnail, {}, true));
    EXPECT_TRUE(recorder_.log.empty());
    EXPECT_EQ(Selection(), "ABC");

    thumbnail.mouseDown(MouseOn(thumbnail, {}));
    thumbnail.mouseExit(MouseOn(thumbnail, {}));
    thumbnail.mouseUp(MouseOn(thumbnail, {}));
    EXPECT_TRUE(recorder_.log.empty()) << "leaving the thumbnail drops the pending click";

    thumbnail.mouseDown(MouseOn(thumbnail, {}));
    // With the flag false the pending click survives this call, and the release then narrows ABC
    // to B.
    thumbnail.mouseDrag(MouseOn(thumbnail, {}, false));
    thumbnail.mouseUp(MouseOn(thumbnail, {}));
    EXPECT_EQ(recorder_.log, (std::vector<std::string>{"changed", "clicked:B"})) << "a drag that never moved clicks";
    EXPECT_EQ(Selection(), ".B.");
}

TEST_F(ThumbnailsPanelTest, RemovingAThumbnailReleasesItsItemAndForgetsItAsTheLastClicked)
{
    Fill(5);
    // A width of 300 fits two cells per row, so C starts at (0, 102) and has to move up to (136,
    // 0) once B is gone.
    panel_->setSize(300, 400);
    Click(1, {});
    panel_->RemoveThumbnail(items_[1]);
    EXPECT_EQ(items_[1]->references, 1);
    EXPECT_EQ(panel_->GetThumbnailCount(), 4);
    EXPECT_EQ(panel_->GetViewport().getViewedComponent()->getNumChildComponents(), 4);
    EXPECT_EQ(panel_->GetLastClickedItem(), nullptr);
    EXPECT_EQ(panel_->GetThumbnail(1)->GetItem(), items_[2]);
    EXPECT_EQ(panel_->GetThumbnail(1)->getBounds(), juce::Rectangle<int>(136, 0, 136, 102)) << "laid out again";

    Click(2, juce::ModifierKeys::shiftModifier); // D: no last clicked, so only D
    // Place 2 now holds D, hence the letter C.
    EXPECT_EQ(Selection(), "..C.");
    EXPECT_EQ(panel_->GetThumbnail(2)->GetItem(), items_[3]);

    panel_->RemoveThumbnail(items_[1]);
    panel_->RemoveThumbnail(nullptr);
    EXPECT_EQ(panel_->GetThumbnailCount(), 4) << "an item without a thumbnail changes nothing";
}

TEST_F(ThumbnailsPanelTest, SelectIndexIgnoresPlacesOutsideTheGrid)
{
    Fill(3);
    panel_->SelectIndex(-1);
    panel_->SelectIndex(3);
    EXPECT_EQ(Selection(), "...");
    panel_->SelectIndex(2);
    // Adds to the selection instead of replacing it, unlike a plain click.
    panel_->SelectIndex(0);
    EXPECT_EQ(Selection(), "A.C");
    EXPECT_TRUE(recorder_.log.empty()) << "selecting by index notifies nobody";
    panel_->DeselectAll();
    EXPECT_EQ(Selection(), "...");
}

TEST_F(ThumbnailsPanelTest, ASelectedThumbnailOfAnUnfocusedPanelIsDimmedOverTheBackground)
{
    Fill(2);
    panel_->setSize(300, 120);
    panel_->GetViewport().setColour(ZelLookAndFeel::WidgetBackgroundColourId, juce::Colour(kBackground));
    panel_->setColour(ZelLookAndFeel::OutlineColourId, juce::Colours::white);
    for (int i = 0; i < 2; ++i) {
        ZelThumbnailViewComp& thumbnail = *panel_->GetThumbnail(i);
        thumbnail.setColour(ZelLookAndFeel::WidgetBackgroundColourId, juce::Colour(kBackground));
        thumbnail.setColour(ZelLookAndFeel::SelectedRowColourId, juce::Colour(kSelected));
        thumbnail.setColour(ZelLookAndFeel::DefaultTextColourId, juce::Colour(kText));
    }
    panel_->SelectIndex(1);
    // The dimming belongs to a panel without the focus, so the test stops here if the panel or one
    // of its children has it.
    ASSERT_FALSE(panel_->hasKeyboardFocus(true));

    const juce::Image image = RenderComponent(*panel_);
    SaveComponentSnapshot(*panel_);
    // Blends 60 % of the selection colour into the background: red goes from 32 towards 224 and
    // lands near 147. The checks allow 2 per channel for rounding.
    const juce::Colour dimmed = juce::Colour(kBackground).overlaidWith(juce::Colour(kSelected).withMultipliedAlpha(0.6f));
    const juce::Colour probe = image.getPixelAt(136 + 4, 40);
    EXPECT_NEAR(probe.getRed(), dimmed.getRed(), 2);
    EXPECT_NEAR(probe.getGreen(), dimmed.getGreen(), 2);
    EXPECT_NEAR(probe.getBlue(), dimmed.getBlue(), 2);
    EXPECT_EQ(image.getPixelAt(4, 40).getARGB(), kBackground) << "an unselected thumbnail shows the background";
    // This pixel lies in the first thumbnail too, so white here means the outline is painted after
    // the children.
    EXPECT_EQ(image.getPixelAt(0, 60).getARGB(), juce::Colours::white.getARGB()) << "the outline over the children";
}

TEST_F(ThumbnailsPanelTest, AThumbnailWithoutAnImageDrawsThePlaceholderInTheTextColour)
{
    CountingItem* item = new CountingItem(16, 9, L"");
    // Listed so that TearDown releases it; the local thumbnail gives up its own reference earlier,
    // when the test body ends.
    items_.push_back(item);
    ZelThumbnailViewComp thumbnail(item);
    EXPECT_EQ(item->references, 2);
    EXPECT_FALSE(thumbnail.getWantsKeyboardFocus());
    thumbnail.setSize(136, 102);
    // Seven pixels stay free at the left, top and right (136 - 14 = 122), and 27 below the image
    // area (102 - 75).
    EXPECT_EQ(thumbnail.GetImageArea(), juce::Rectangle<int>(7, 7, 122, 68));
    thumbnail.setColour(ZelLookAndFeel::WidgetBackgroundColourId, juce::Colour(kBackground));
    thumbnail.setColour(ZelLookAndFeel::DefaultTextColourId, juce::Colour(kText));

    const juce::Image image = RenderComponent(thumbnail);
    int textPixels = 0;
    for (int y = 0; y < 102; ++y) {
        for (int x = 0; x < 136; ++x) {
            const juce::uint32 pixel = image.getPixelAt(x, y).getARGB();
            const bool inIconArea = x >= 5 && x < 131 && y >= 5 && y < 74;
            // Only exact matches count, so pixels blended with the background at smooth edges are
            // left out of the total.
            if (pixel == kText)
                ++textPixels;
            if (!inIconArea && pixel == kText)
                ADD_FAILURE() << "text colour outside the placeholder's area at " << x << "," << y;
        }
    }
    EXPECT_GT(textPixels, 500) << "the placeholder is drawn in colour 7";
    EXPECT_EQ(image.getPixelAt(3, 3).getARGB(), kBackground);
    EXPECT_EQ(image.getPixelAt(3, 80).getAlpha(), 0) << "nothing under the background but the label";
}

} // namespace thumbnails_panel_test
