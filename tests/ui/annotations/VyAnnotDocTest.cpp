// The document's annotations over a three-spread document: collection spread by spread, selection,
// deletion, redraws in the front view and the author check of the selection.

#include "AnnotTestHost.h"

#include "commonZi/Annotations/VyAnnotShape.h"
#include "host/layout/ITransform.h"
#include "host/views/RectText.h"
#include "ui/annotations/ZelAnnotPanel.h"

#include <gmock/gmock.h>

namespace annottest
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The document's collecting methods fill a vector handed to them; the helpers start each call with
// an empty one, so results of earlier calls cannot mix in.
class VyAnnotDocTest : public AnnotTestHost
{
protected:
    VyAnnotDocTest() : AnnotTestHost(false) {}

    std::vector<VyAnnotShape*> Shapes()
    {
        std::vector<VyAnnotShape*> shapes;
        Annotations()->GetShapes(shapes);
        return shapes;
    }
    std::vector<VyAnnotShape*> Selected()
    {
        std::vector<VyAnnotShape*> shapes;
        Annotations()->GetSelectedShapes(shapes);
        return shapes;
    }
    std::vector<VyAnnotShape*> Deleted()
    {
        std::vector<VyAnnotShape*> shapes;
        Annotations()->GetDeletedShapes(shapes);
        return shapes;
    }
    // Returns every "view" entry since the journal was last cleared, so a test clears it right
    // before the step it measures.
    std::vector<std::string> Redraws() { return Journal().Texts("view"); }
};

TEST_F(VyAnnotDocTest, CollectsSpreadBySpreadSkippingTheSpreadWithoutData)
{
    const std::vector<hs::UID> spreads = Spreads();
    ASSERT_EQ(spreads.size(), 3u);
    // The middle spread is the one without a layer, so the walk has to go on past it to find the
    // last spread's note.
    FakeAnnotDataPersist::NoData().insert(spreads[1]);
    ASSERT_EQ(Layer(spreads[1]), nullptr);
    // Added first although it is expected last: the order must come from the spreads, not from the
    // time of insertion.
    VyAnnotShape* lastSpreadNote = Add(spreads[2], MakeNote(1, 1, 7));
    VyAnnotShape* first = Add(spreads[0], MakeNote(1, 1, 7));
    VyAnnotShape* second = Add(spreads[0], std::make_unique<VyAnnotBezier>(5, 5));
    Layer(spreads[2])->SelectShape(lastSpreadNote);
    Layer(spreads[0])->SelectShape(second);

    EXPECT_THAT(Shapes(), ElementsAre(first, second, lastSpreadNote));
    EXPECT_THAT(Selected(), ElementsAre(second, lastSpreadNote));
    EXPECT_THAT(Deleted(), IsEmpty());

    Journal().Clear();
    Annotations()->DeleteSelected();
    EXPECT_THAT(Shapes(), ElementsAre(first));
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_THAT(Deleted(), ElementsAre(second, lastSpreadNote)) << "kept, not destroyed";
    // The pointers may still be read here because deleted shapes stay alive in the deleted list.
    EXPECT_FALSE(second->IsSelected() || lastSpreadNote->IsSelected());
    EXPECT_EQ(Redraws().size(), 2u) << "each shape that was selected";

    // Empties the deleted list too, so the shape pointers are not used after this call.
    Annotations()->ClearAll();
    EXPECT_THAT(Shapes(), IsEmpty());
    EXPECT_THAT(Deleted(), IsEmpty());
}

TEST_F(VyAnnotDocTest, DeselectAllClearsEverySelectionAndRedrawsWhatWasSelected)
{
    const std::vector<hs::UID> spreads = Spreads();
    VyAnnotShape* a = Add(spreads[0], MakeNote(1, 1, 7));
    // Stays unselected: a redraw for this note would raise the count from two to three.
    Add(spreads[1], MakeNote(1, 1, 7));
    VyAnnotShape* c = Add(spreads[2], MakeNote(1, 1, 7));
    Layer(spreads[0])->SelectShape(a);
    Layer(spreads[2])->SelectShape(c);
    Journal().Clear();

    Annotations()->DeselectAll();
    EXPECT_THAT(Selected(), IsEmpty());
    EXPECT_FALSE(a->IsSelected() || c->IsSelected());
    EXPECT_EQ(Redraws().size(), 2u);
    EXPECT_EQ(Shapes().size(), 3u);
}

TEST_F(VyAnnotDocTest, DeleteSelectedEmptiesTheAnnotationPanel)
{
    VyAnnotShape* note = Add(Spreads()[0], MakeNote(1, 1, 0));
    // The panel is not handed to the document, so DeleteSelected has to reach it by itself. Its
    // mode is 1 while it shows the note and 0 once it is empty and edits the defaults.
    ZelAnnotPanel panel;
    panel.SetShapes({note}, false);
    ASSERT_EQ(panel.GetMainComp().GetMode(), 1);
    Layer(Spreads()[0])->SelectShape(note);

    Annotations()->DeleteSelected();
    EXPECT_EQ(panel.GetMainComp().GetMode(), 0);
    EXPECT_TRUE(panel.GetMainComp().IsEditingDefaults());
}

struct RedrawRow
{
    double zoom;
    int spread;  // the spread that holds the shape; the front view shows the first
};

// Takes WithParamInterface rather than TestWithParam, since the fixture already derives from
// ::testing::Test and a second such base would make it ambiguous.
class VyAnnotDocRedrawTest : public VyAnnotDocTest, public ::testing::WithParamInterface<RedrawRow>
{
};

TEST_P(VyAnnotDocRedrawTest, RedrawsTheMarginBoundsPlacedByTheViewsCurrentSpread)
{
    const hs::InterfacePtr<hs::ILayoutControlData> view = FrontView();
    ASSERT_TRUE(view);
    view->SetZoom(GetParam().zoom);
    const hs::UID shown = Spreads()[0];
    ASSERT_EQ(view->GetSpread(), shown);
    // A note at (10, 20), 30 × 40, line width 0: the margin bounds (7, 17, 36, 46).
    VyAnnotShape* note = Add(Spreads()[GetParam().spread], MakeNote(10, 20, 7));
    Journal().Clear();

    Annotations()->InvalidateShape(note);
    // The matrix belongs to the shown spread even when the note lies on another one, so rows that
    // differ only in spread expect the same rectangle.
    const hs::InterfacePtr<hs::ITransform> transform(hs::UIDRef(Builder().GetDataBase(), shown), hs::ITransform::kDefaultIID);
    const hs::PMMatrix matrix = transform->GetInnerToPasteboardMatrix();
    const hs::PMPoint corner = matrix.Transform(hs::PMPoint{7, 17});
    // The margin bounds are x, y, width and height: 3 units on each side turn 30 × 40 into 36 ×
    // 46. The redrawn area is one unit larger each way, 37 × 47, added after the corner is
    // transformed. At zoom 2 its width in the view is 74.
    const hs::PMRect expected = view->PasteboardToView(hs::PMRect{corner.x, corner.y, corner.x + 37, corner.y + 47});
    EXPECT_DOUBLE_EQ(expected.Width(), 37 * GetParam().zoom);
    EXPECT_THAT(Redraws(), ElementsAre("invalidate " + hs::RectText(expected)));
}

// Crosses both zooms with a note on the shown spread and one on the last spread.
INSTANTIATE_TEST_SUITE_P(ZoomAndSpread, VyAnnotDocRedrawTest,
                         ::testing::Values(RedrawRow{1, 0}, RedrawRow{2, 0}, RedrawRow{1, 2}, RedrawRow{2, 2}));

struct SelectionRow
{
    // Becomes the suffix of the test's name through the lambda below, so it must be unique and
    // free of spaces and punctuation.
    const char* name;
    std::vector<hs::int32> selectedAuthors;
    bool expected;
};

class CanModifySelectedTest : public VyAnnotDocTest, public ::testing::WithParamInterface<SelectionRow>
{
};

TEST_P(CanModifySelectedTest, EverySelectedShapeMustPassTheAuthorCheck)
{
    login_->userId = 7;
    // With privileges denied, a shape passes only if its author is the user, 7.
    privileges_->answer = false;
    const std::vector<hs::UID> spreads = Spreads();
    int at = 0;
    for (const hs::int32 author : GetParam().selectedAuthors)
    {
        // Deals the authors round the spreads: {7, 7, 8} puts the 8 on the third one, so a check
        // that stopped after the first spread would wrongly answer true.
        const hs::UID spread = spreads[at++ % spreads.size()];
        Layer(spread)->SelectShape(Add(spread, MakeNote(1, 1, author)));
    }
    // Author 99 would fail the check, so the rows that expect true also show that unselected
    // shapes do not count. With nothing selected the answer is true, as no shape fails.
    Add(spreads[0], MakeNote(1, 1, 99));  // not selected
    EXPECT_EQ(Annotations()->CanModifySelected(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Selections, CanModifySelectedTest,
                         ::testing::Values(SelectionRow{"NothingSelected", {}, true},
                                           SelectionRow{"OwnShape", {7}, true},
                                           SelectionRow{"AnotherAuthorsShape", {8}, false},
                                           SelectionRow{"OwnAndAnothersOnOtherSpreads", {7, 7, 8}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace annottest
