// Box layout: minimum sizes, stretching, borders, alignment, keep-aspect, nesting and best sizes.
// Components are never put on the desktop; "shown" is their visible flag.

#include "ui/toolkit/ZelBoxLayoutManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using Size = ZelLayoutManager::Size;

// A visible plain component of the size.
std::unique_ptr<juce::Component> Block(int width, int height)
{
    // The caller keeps the ownership and hands the box a plain pointer. The tests declare their
    // blocks before the box, so the components outlive it.
    auto component = std::make_unique<juce::Component>();
    component->setSize(width, height);
    component->setVisible(true);
    return component;
}

// One column height with the heights expected for proportions 1 and 2; the two expected values add
// up to the column height.
struct StretchRow
{
    int height;
    int firstHeight;
    int secondHeight;
};

class ColumnStretch : public ::testing::TestWithParam<StretchRow>
{
};

TEST_P(ColumnStretch, ProportionsShareTheColumnAndTheLastTakesTheRounding)
{
    const StretchRow row = GetParam();
    auto first = Block(50, 10), second = Block(50, 10);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    column.Add(first.get(), 1, 0, 0);
    column.Add(second.get(), 2, 0, 0);
    column.SetDimension(0, 0, 50, row.height);
    // The shares are taken from the whole height, not from what is left above the minimum of 10
    // each: 100 x 1 / 3 gives 33 and the last takes the remaining 67, where sharing the spare 80
    // would give 36 and 64.
    EXPECT_EQ(first->getBounds(), juce::Rectangle<int>(0, 0, 50, row.firstHeight));
    EXPECT_EQ(second->getBounds(), juce::Rectangle<int>(0, row.firstHeight, 50, row.secondHeight));
}

INSTANTIATE_TEST_SUITE_P(Heights, ColumnStretch, ::testing::Values(StretchRow{90, 30, 60}, StretchRow{100, 33, 67}));

TEST(ZelBoxLayoutManagerTest, MinimumUsesTheLargestStretchUnit)
{
    // In the minimum, a gets exactly its 40 while b gets 120 for a need of 30, because the
    // proportions 1 to 3 must hold there too. The height is that of the tallest, 25.
    auto a = Block(40, 10), b = Block(30, 25), fixed = Block(20, 5);
    ZelBoxLayoutManager row(ZelBoxLayoutManager::Horizontal);
    row.Add(a.get(), 1, 0, 0);
    row.Add(b.get(), 3, 0, 0);
    row.Add(fixed.get(), 0, 0, 0);
    // Unit = max(40 x 4 / 1, (30 x 4 + 2) / 3) = 160: 160 x 1 / 4 + 160 x 3 / 4 + 20.
    EXPECT_EQ(row.CalcMin(), (Size{180, 25}));
}

TEST(ZelBoxLayoutManagerTest, SpareSpaceStaysEmptyWithoutProportions)
{
    auto a = Block(50, 10), b = Block(30, 20);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    column.Add(a.get(), 0, 0, 0);
    column.Add(b.get(), 0, 0, 0);
    // Both keep their own size, as neither has a proportion or the Expand flag. The second starts
    // at 7 + 10 = 17, and 270 of the 300 stay unused.
    column.SetDimension(5, 7, 200, 300);
    EXPECT_EQ(a->getBounds(), juce::Rectangle<int>(5, 7, 50, 10));
    EXPECT_EQ(b->getBounds(), juce::Rectangle<int>(5, 17, 30, 20));
}

TEST(ZelBoxLayoutManagerTest, EmptyBoxHasNoMinimumAndPlacesNothing)
{
    ZelBoxLayoutManager box(ZelBoxLayoutManager::Horizontal);
    EXPECT_EQ(box.CalcMin(), (Size{0, 0}));
    box.SetDimension(1, 2, 30, 40);
    // An empty box still records the size it was given, although it counts as not shown.
    EXPECT_EQ(box.GetSize(), (Size{30, 40}));
    EXPECT_FALSE(box.IsShown());
}

TEST(ZelBoxLayoutManagerTest, HiddenItemsTakeNoPartAndAreNotMoved)
{
    auto a = Block(50, 10), hidden = Block(50, 40), b = Block(50, 10);
    // A place the column would never choose, so that any move of the hidden block shows.
    hidden->setBounds(300, 300, 50, 40);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    column.Add(a.get(), 0, 0, 0);
    column.Add(hidden.get(), 1, 0, 0);
    column.Add(b.get(), 1, 0, 0);
    // Hidden only after being added: the visibility counts at the time of the calculation, not at
    // that of Add.
    hidden->setVisible(false);
    EXPECT_EQ(column.CalcMin(), (Size{50, 20}));
    column.SetDimension(0, 0, 50, 100);
    EXPECT_EQ(hidden->getBounds(), juce::Rectangle<int>(300, 300, 50, 40));
    // The proportion of the hidden block is left out as well: b gets all of 100 - 10 = 90, not
    // half of it.
    EXPECT_EQ(b->getBounds(), juce::Rectangle<int>(0, 10, 50, 90));
}

TEST(ZelBoxLayoutManagerTest, ZeroMinimumWidthGetsNoBorderButThePlacedRectangleLosesIt)
{
    // An empty label without side borders is 0 wide at best.
    juce::Label label;
    // The order is top, left, bottom, right, so only the top has a border and the sides add no
    // width.
    label.setBorderSize({5, 0, 0, 0});
    label.setVisible(true);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    column.Add(&label, 0, ZelLayoutManager::BorderLeft | ZelLayoutManager::BorderRight | ZelLayoutManager::Expand, 5);
    // Two side borders of 5 would normally make this 10, but a width of 0 stays 0.
    EXPECT_EQ(column.CalcMin(), (Size{0, 13}));
    column.SetDimension(0, 0, 100, 50);
    // Placing does subtract the borders: 100 - 5 - 5 = 90, starting at x 5. There is no top or
    // bottom border, so y and height are unaffected.
    EXPECT_EQ(column.GetItem(0)->GetPlacedRect(), juce::Rectangle<int>(5, 0, 90, 13));
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(5, 0, 90, 13));
}

TEST(ZelBoxLayoutManagerTest, BordersGrowTheMinimumAndShrinkThePlacement)
{
    auto a = Block(50, 10);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    column.Add(a.get(), 1, ZelLayoutManager::AllBorders | ZelLayoutManager::Expand, 4);
    // Each side adds 4: 50 + 8 = 58 and 10 + 8 = 18.
    EXPECT_EQ(column.CalcMin(), (Size{58, 18}));
    EXPECT_EQ(column.GetItem(0)->GetSize(), (Size{58, 18}));
    column.SetDimension(10, 20, 100, 60);
    EXPECT_EQ(a->getBounds(), juce::Rectangle<int>(14, 24, 92, 52));
    // The item reports the corner of its slot with the border included, while the component starts
    // 4 further in, at (14, 24).
    EXPECT_EQ(column.GetItem(0)->GetPosition(), juce::Point<int>(10, 20));
}

TEST(ZelBoxLayoutManagerTest, KeepAspectShrinksTheHeightAndCentresVertically)
{
    auto wide = Block(200, 100);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    column.Add(wide.get(), 1, ZelLayoutManager::KeepAspectRatio | ZelLayoutManager::CentreVertically, 0);
    EXPECT_FLOAT_EQ(column.GetItem(0)->GetAspectRatio(), 2.0f);
    // The slot is square but the ratio, taken from the 200 x 100 block, is 2: the full width of
    // 100 allows a height of 50, and centring leaves (100 - 50) / 2 = 25 above.
    column.SetDimension(0, 0, 100, 100);
    EXPECT_EQ(wide->getBounds(), juce::Rectangle<int>(0, 25, 100, 50));
}

TEST(ZelBoxLayoutManagerTest, KeepAspectShrinksTheWidthAndAlignsRight)
{
    auto tall = Block(50, 100);
    ZelBoxLayoutManager row(ZelBoxLayoutManager::Horizontal);
    row.Add(tall.get(), 1, ZelLayoutManager::KeepAspectRatio | ZelLayoutManager::AlignRight, 0);
    // With a ratio of 0.5 the height of 100 allows a width of 50, and aligning right puts it at
    // 100 - 50 = 50.
    row.SetDimension(0, 0, 100, 100);
    EXPECT_EQ(tall->getBounds(), juce::Rectangle<int>(50, 0, 50, 100));
}

TEST(ZelBoxLayoutManagerTest, NestedRowInsideAColumn)
{
    auto a = Block(40, 20), b = Block(40, 20), below = Block(30, 10);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    // Adding a layout returns the new inner one, so that items can be added to it, while adding a
    // component returns the box it was called on.
    ZelLayoutManager* row = column.Add(new ZelBoxLayoutManager(ZelBoxLayoutManager::Horizontal), 1, ZelLayoutManager::Expand, 0);
    ASSERT_NE(row, &column);
    EXPECT_EQ(row->Add(a.get(), 1, 0, 0), row);
    row->Add(b.get(), 1, 0, 0);
    column.Add(below.get(), 0, 0, 0);
    // The row needs 40 + 40 by 20, and the block below adds 10 to the height: 80 x 30.
    EXPECT_EQ(column.CalcMin(), (Size{80, 30}));
    // The fixed block keeps its 10, so the row gets 90 and the block starts at 20 + 90 = 110.
    // Inside the row the width of 200 is halved, but the blocks stay 20 high because they lack
    // Expand.
    column.SetDimension(10, 20, 200, 100);
    EXPECT_EQ(a->getBounds(), juce::Rectangle<int>(10, 20, 100, 20));
    EXPECT_EQ(b->getBounds(), juce::Rectangle<int>(110, 20, 100, 20));
    EXPECT_EQ(below->getBounds(), juce::Rectangle<int>(10, 110, 30, 10));

    // Hiding the column reaches through the nested row to its components.
    column.Show(false);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(row->IsShown());
    EXPECT_FALSE(column.IsShown());
}

// One case: the flags for a 40 x 10 block in a 100 x 50 box, and where it must end up.
struct AlignRow
{
    int orientation;
    int flags;
    juce::Rectangle<int> bounds;
};

class Alignment : public ::testing::TestWithParam<AlignRow>
{
};

TEST_P(Alignment, AcrossTheBox)
{
    const AlignRow row = GetParam();
    auto item = Block(40, 10);
    ZelBoxLayoutManager box(row.orientation);
    // With proportion 0 the block keeps its size along the box, so the flags can only act across
    // it.
    box.Add(item.get(), 0, row.flags, 0);
    box.SetDimension(0, 0, 100, 50);
    EXPECT_EQ(item->getBounds(), row.bounds);
}

// In a column the free width is 60, so x is 0, 30 or 60; in a row the free height is 40, so y is
// 0, 20 or 40. 0x300 gives the same place as 0x200 alone, 0x001 centres in both directions, and in
// 0x2200 the block fills the width, leaving nothing to align.
INSTANTIATE_TEST_SUITE_P(
    Flags, Alignment,
    ::testing::Values(AlignRow{ZelBoxLayoutManager::Vertical, 0, {0, 0, 40, 10}},
                      AlignRow{ZelBoxLayoutManager::Vertical, 0x200, {60, 0, 40, 10}},
                      AlignRow{ZelBoxLayoutManager::Vertical, 0x100, {30, 0, 40, 10}},
                      AlignRow{ZelBoxLayoutManager::Vertical, 0x001, {30, 0, 40, 10}},
                      AlignRow{ZelBoxLayoutManager::Vertical, 0x300, {60, 0, 40, 10}},
                      AlignRow{ZelBoxLayoutManager::Vertical, 0x2200, {0, 0, 100, 10}},
                      AlignRow{ZelBoxLayoutManager::Horizontal, 0x400, {0, 40, 40, 10}},
                      AlignRow{ZelBoxLayoutManager::Horizontal, 0x800, {0, 20, 40, 10}},
                      AlignRow{ZelBoxLayoutManager::Horizontal, 0x001, {0, 20, 40, 10}},
                      AlignRow{ZelBoxLayoutManager::Horizontal, 0x2000, {0, 0, 40, 50}}));

TEST(ZelBoxLayoutManagerTest, InsertPlacesBeforeTheIndexOrAppends)
{
    auto a = Block(10, 10), b = Block(10, 20), c = Block(10, 30);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    column.Add(a.get(), 0, 0, 0);
    EXPECT_EQ(column.Insert(0, new ZelLayoutManager::ItemLayout(b.get(), 0, 0, 0)), &column);
    // Index 7 is past the two items present, so the block goes to the end. The order b, a, c with
    // heights 20, 10, 30 gives the positions 0, 20 and 30.
    column.Insert(7, new ZelLayoutManager::ItemLayout(c.get(), 0, 0, 0));
    column.SetDimension(0, 0, 10, 100);
    EXPECT_EQ(b->getY(), 0);
    EXPECT_EQ(a->getY(), 20);
    EXPECT_EQ(c->getY(), 30);
}

TEST(ZelBoxLayoutManagerTest, BestSizesOfComponentsAddedAtZeroSize)
{
    juce::Label label;
    juce::TextEditor editor;
    editor.setMultiLine(true);
    juce::ComboBox box;
    juce::TextButton button("Apply");
    juce::Component plain;
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    // A new component has no size, and Add alone must give it one: SetDimension is never called
    // here.
    for (juce::Component* component : std::vector<juce::Component*>{&label, &editor, &box, &button, &plain})
        column.Add(component, 0, 0, 0);
    EXPECT_EQ(label.getBounds().getWidth(), 10);
    EXPECT_EQ(label.getHeight(), 13);
    EXPECT_EQ(editor.getWidth(), 500);
    EXPECT_EQ(editor.getHeight(), 24);
    // An empty list still gets a usable width, well above the 52 that the next test finds added to
    // the widest entry.
    EXPECT_EQ(box.getWidth(), 152);
    EXPECT_EQ(box.getHeight(), 26);
    // Asked from the look and feel, as the width of the text depends on the font in use.
    EXPECT_EQ(button.getWidth(), button.getLookAndFeel().getTextButtonWidthToFitText(button, 24));
    EXPECT_EQ(button.getHeight(), 24);
    EXPECT_EQ(plain.getWidth(), 100);
    EXPECT_EQ(plain.getHeight(), 24);
}

TEST(ZelBoxLayoutManagerTest, ComboBoxWidthFollowsItsWidestItem)
{
    juce::ComboBox box;
    box.addItem("a", 1);
    box.addItem("a much longer entry of the list", 2);
    // Measured directly, without a box. The expected width comes from the same font as the list,
    // so no pixel count for the text is fixed here.
    ZelLayoutManager::ComponentLayout layout(&box);
    const int widest = box.getLookAndFeel().getComboBoxFont(box).getStringWidth("a much longer entry of the list");
    EXPECT_EQ(layout.CalcBestSize().width, widest + 52);
    EXPECT_EQ(layout.CalcBestSize().height, 26);
}

TEST(ZelBoxLayoutManagerTest, FixedMinimumKeepsTheSizeAtAdding)
{
    auto a = Block(60, 30);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    column.Add(a.get(), 0, ZelLayoutManager::FixedMinimumSize, 0);
    // The flag holds the 60 x 30 seen at Add, so the later shrinking must not lower the minimum.
    a->setSize(10, 10);
    EXPECT_EQ(column.CalcMin(), (Size{60, 30}));
}

TEST(ZelBoxLayoutManagerTest, IncDecSliderTextBoxFollowsItsBounds)
{
    juce::Slider slider(juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft);
    // A new component is invisible, and the column would leave it out.
    slider.setVisible(true);
    ZelBoxLayoutManager column(ZelBoxLayoutManager::Vertical);
    column.Add(&slider, 0, ZelLayoutManager::Expand, 0);
    column.SetDimension(0, 0, 120, 100);
    EXPECT_EQ(slider.getBounds(), juce::Rectangle<int>(0, 0, 120, 24));
    // Of the 120 wide slider the text box takes 72, leaving 48 for the buttons.
    EXPECT_EQ(slider.getTextBoxWidth(), 72);
    EXPECT_EQ(slider.getTextBoxHeight(), 24);
    // JUCE sets position, read-only state and size of the text box in one call, so these two
    // checks make sure that the resizing keeps the first two.
    EXPECT_EQ(slider.getTextBoxPosition(), juce::Slider::TextBoxLeft);
    EXPECT_TRUE(slider.isTextBoxEditable());
}

} // namespace
