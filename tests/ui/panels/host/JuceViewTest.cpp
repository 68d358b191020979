// The palette view without a display: size questions, lazy creation, the window step stopping
// before any attach, deletion when the palette closes, and the drag source.

#include "PanelHostFixture.h"

#include "host/dragdrop/DragSources.h"
#include "host/objects/ObjectModel.h"
#include "ui/panels/host/VyIDCCDragDropSource.h"

#include <gmock/gmock.h>

namespace panelhosttest
{
namespace
{

using ::testing::ElementsAre;

using JuceViewTest = PanelHostFixture;

// The fixture unsets DISPLAY, so the palette opens without a native window. One live palette shows
// that opening made the component once.
TEST_F(JuceViewTest, HeadlessPaletteMakesItsComponentButStopsBeforeAttaching)
{
    const hs::int32 panel = Open("Toy Toolkit Palette");
    ToyJuceView* view = ToyView(panel);
    ASSERT_NE(view, nullptr);
    // The host set the view's frame as it opened the palette, which made the component; the window
    // step found no native window and attached nothing.
    ASSERT_NE(view->GetHostedComponent(), nullptr);
    EXPECT_FALSE(view->GetHostedComponent()->isOnDesktop());
    EXPECT_FALSE(view->GetHostedComponent()->isVisible());
    EXPECT_EQ(ToyPalette::Live(), 1);
}

TEST_F(JuceViewTest, SizeQuestionWithoutAComponentKeepsTheProposalAndMakesNothing)
{
    // Opening would otherwise create the component, and the case needs a view without one.
    Settings().createNull = true;
    const hs::int32 panel = Open("Toy Toolkit Palette");
    ToyJuceView* view = ToyView(panel);
    ASSERT_EQ(view->GetHostedComponent(), nullptr);
    // From here creation would succeed, so a size question that made a component would show up as
    // a live palette.
    Settings().createNull = false;
    hs::PMReal width = 250.9, height = 99.2;
    view->ConstrainSize(width, height);
    EXPECT_DOUBLE_EQ(width, 250.9);
    EXPECT_DOUBLE_EQ(height, 99.2);
    EXPECT_EQ(view->GetHostedComponent(), nullptr);
    EXPECT_EQ(ToyPalette::Live(), 0);
    // -1 is the value from the settings' reset: the size hook was not called.
    EXPECT_EQ(Settings().hookWidth, -1);
}

// The proposal is cut to whole numbers before the hook sees it, and the answer is written back:
// 250.9 x 99.2 reaches the palette as 250 x 99 and, with both minimums 0, comes back unchanged as
// 250.0 x 99.0.
TEST_F(JuceViewTest, SizeQuestionReachesTheComponentTruncated)
{
    const hs::int32 panel = Open("Toy Toolkit Palette");
    ToyJuceView* view = ToyView(panel);
    ASSERT_NE(view->GetComponent(), nullptr);
    hs::PMReal width = 250.9, height = 99.2;
    view->ConstrainSize(width, height);
    EXPECT_EQ(Settings().hookWidth, 250);
    EXPECT_EQ(Settings().hookHeight, 99);
    EXPECT_DOUBLE_EQ(width, 250.0);
    EXPECT_DOUBLE_EQ(height, 99.0);

    // Opening also sets frames, so the journal is emptied to tie the entry below to this resize.
    host_.GetJournal().Clear();
    ASSERT_TRUE(Palettes().Resize(panel, 250.9, 99.2));
    EXPECT_EQ(view->GetFrame(), (hs::PMRect{0, 0, 250, 99}));
    EXPECT_TRUE(host_.GetJournal().Contains("panel", "frame 0x7F001232 (0, 0, 250, 99)"));
}

// One case: the palette's minimums, the proposed size and the frame expected after the resize.
struct MinimumRow
{
    int minWidth;
    int minHeight;
    double width;
    double height;
    hs::PMRect frame;
};

class Minimums : public PanelHostFixture, public ::testing::WithParamInterface<MinimumRow>
{
};

TEST_P(Minimums, PalettesRaisingTheProposalAreObeyed)
{
    const MinimumRow row = GetParam();
    // The hook reads the settings when it is asked, so they may be set after the plug-in's
    // constructor has reset them and before the palette opens.
    Settings().minWidth = row.minWidth;
    Settings().minHeight = row.minHeight;
    const hs::int32 panel = Open("Toy Toolkit Palette");
    ASSERT_NE(ToyView(panel)->GetComponent(), nullptr);
    ASSERT_TRUE(Palettes().Resize(panel, row.width, row.height));
    // The panel view around the toy view must end with the same frame, so the child's answer also
    // decides the size of its container.
    EXPECT_EQ(Palettes().GetRoot(panel)->GetFrame(), row.frame);
    EXPECT_EQ(ToyView(panel)->GetFrame(), row.frame);
}

// The first two rows raise both sides, for example 200 x 100 to 390 x 250. The last is above its
// minimums and just loses its fraction, 300.7 becoming 300.
INSTANTIATE_TEST_SUITE_P(Palettes, Minimums,
                         ::testing::Values(MinimumRow{165, 325, 100, 100, {0, 0, 165, 325}},
                                           MinimumRow{390, 250, 200, 100, {0, 0, 390, 250}},
                                           MinimumRow{390, 250, 500, 300.7, {0, 0, 500, 300}}));

// With no child to ask, not even the fractions are cut off, unlike a proposal that passes through
// a component.
TEST_F(JuceViewTest, PanelViewWithoutChildKeepsTheProposal)
{
    const hs::int32 panel = Open("Empty Toolkit Palette");
    hs::PMReal width = 77.5, height = 33.25;
    Palettes().GetRoot(panel)->ConstrainSize(width, height);
    EXPECT_DOUBLE_EQ(width, 77.5);
    EXPECT_DOUBLE_EQ(height, 33.25);
}

TEST_F(JuceViewTest, NullComponentIsTriedAgainAndClosingDeletesTheComponent)
{
    // Taken before the palette opens, so the comparison at the end covers the objects that opening
    // creates.
    const std::size_t objects = hs::GetLiveObjectCount();
    Settings().createNull = true;
    const hs::int32 panel = Open("Toy Toolkit Palette");
    ToyJuceView* view = ToyView(panel);
    EXPECT_EQ(view->GetComponent(), nullptr);
    // A null result is not remembered as final: a later call asks CreateComponent again, and once
    // that succeeds the same pointer is returned from then on.
    EXPECT_EQ(view->GetComponent(), nullptr);
    Settings().createNull = false;
    JuceIDPanel* component = view->GetComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(view->GetComponent(), component);
    EXPECT_EQ(ToyPalette::Live(), 1);

    // view and component point to deleted objects after this call, so the last checks read
    // counters instead.
    Palettes().Close(panel);
    EXPECT_EQ(ToyPalette::Live(), 0);
    EXPECT_EQ(hs::GetLiveObjectCount(), objects);
}

TEST_F(JuceViewTest, DragSourceAsksTheComponentItWasGiven)
{
    const hs::int32 panel = Open("Toy Toolkit Palette");
    ToyJuceView* view = ToyView(panel);
    // The bridge is read again after the palette has closed, so this pointer stays in scope to the
    // end.
    hs::InterfacePtr<hs::IDragDropSource> source(view, hs::IID_IDRAGDROPSOURCE);
    auto* bridge = dynamic_cast<VyIDCCDragDropSource*>(source.get());
    ASSERT_NE(bridge, nullptr);

    // Headless nothing attached the component: the host does nothing.
    host_.GetJournal().Clear();
    EXPECT_FALSE(hs::StartDrag(panel, {5, 5}));
    EXPECT_THAT(Texts("drag"), ElementsAre("is-drag-start 0x7F001232 (5, 5): no"));

    // An unmodified JuceIDPanel answers no to the drag question. It lives until the test ends, and
    // the bridge is pointed elsewhere before that.
    JuceIDPanel plain;
    bridge->SetSource(&plain);
    host_.GetJournal().Clear();
    EXPECT_FALSE(hs::StartDrag(panel, {5, 5}));
    EXPECT_THAT(Texts("drag"), ElementsAre("is-drag-start 0x7F001232 (5, 5): no"));
    // The plain panel gives no outline: the host's default (the view's frame) is used.
    hs::SysRgn outline = bridge->DoMakeDragOutlineRegion(hs::DragStart{});
    EXPECT_THAT(hs::GetRegionRects(outline), ElementsAre(hs::PMRect{0, 0, 200, 100}));
    // The region belongs to the caller, who has to delete it.
    hs::DeleteRegion(outline);

    Settings().drags = true;
    bridge->SetSource(view->GetComponent());
    host_.GetJournal().Clear();
    EXPECT_TRUE(hs::StartDrag(panel, {5, 5}));
    // The entries follow the steps of a drag: the component agrees, gives its outline, looks up
    // the handler, fills it and hands it over, then adds the item and its flavour. The content
    // shows in the source handler's entry because it is added before the handler is handed over.
    EXPECT_THAT(Texts("drag"),
                ElementsAre("is-drag-start 0x7F001232 (5, 5): yes", "outline (1, 2, 3, 4)", "handler for 0x4D46: 0x7F001206",
                            "source handler 0x7F001206 content \"toy palette item\"", "item 1", "flavour 0x4D46 item 1",
                            "content added"));

    // Closing deletes the component and takes it back from the drag source.
    Palettes().Close(panel);
    EXPECT_EQ(bridge->GetSource(), nullptr);
}

} // namespace
} // namespace panelhosttest
