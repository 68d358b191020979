// The text-note and sketch tools through scripted gestures: what reaches the spread's layer, who
// is stamped as the author, the panel, the redraws and the tool active afterwards.

#include "AnnotToolFixture.h"

#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyAnnotRect.h"
#include "commonZi/Annotations/VyAnnotTextShape.h"

namespace annottest
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The session a gesture runs in. The hidden layer is tried with a server session, so a refused
// press there cannot come from a missing login.
enum class Mode
{
    kServer,
    kLocalLoggedIn,
    kLocalWithoutLogin,
    kLayerHidden,
};

struct Step
{
    double dx;
    double dy;
    // Passed with the press or the move to this point; the release takes none.
    hs::uint32 modifiers;
};

// One scripted gesture and its expected result. Rows that create nothing leave the box and author
// empty, as the test returns before it reads them.
struct CreationRow
{
    const char* name;
    hs::ClassID tool;
    Mode mode;
    std::vector<Step> steps;  // press, moves, release at the last point (offsets in the spread)
    // What the press must return. It is true for a mere click too, which is taken by the tool but
    // creates nothing.
    bool pressed;
    int kind;  // the new shape's kind, 0 for none
    // Compared for notes only; a stroke is checked by its points.
    VyAnnotRect box;  // a note's box, offsets in the spread
    std::wstring author;
    hs::ClassID toolAfter;
};

class AnnotCreationToolsTest : public AnnotToolFixture, public ::testing::WithParamInterface<CreationRow>
{
};

TEST_P(AnnotCreationToolsTest, Gesture)
{
    const CreationRow& row = GetParam();
    // The first argument is local mode, the second whether a local user is logged in.
    SetLocal(row.mode == Mode::kLocalLoggedIn || row.mode == Mode::kLocalWithoutLogin, row.mode == Mode::kLocalLoggedIn);
    preferences_->getShowAnnotLayerAnswer = row.mode != Mode::kLayerHidden;
    Use(row.tool);
    // Cleared after the tool is chosen, so that the "view" entries read below come from the
    // gesture alone.
    Journal().Clear();

    const bool pressed = hs::Gestures::Press(Near(0, row.steps[0].dx, row.steps[0].dy), row.steps[0].modifiers);
    // The moves and the release follow even when the press was refused: they must not create a
    // shape either. Three steps make a press, two moves and a release at the third point.
    for (std::size_t i = 1; i < row.steps.size(); ++i)
        hs::Gestures::Move(Near(0, row.steps[i].dx, row.steps[i].dy), row.steps[i].modifiers);
    hs::Gestures::Release(Near(0, row.steps.back().dx, row.steps.back().dy));

    EXPECT_EQ(pressed, row.pressed);
    EXPECT_EQ(ActiveTool(), row.toolAfter);
    const std::vector<VyAnnotShape*> shapes = ShapesOf(0);
    // The shapes of the whole document beside those of the first spread: one in each list means
    // that the new shape is on the first spread and no other was made.
    std::vector<VyAnnotShape*> all;
    Annotations()->GetShapes(all);
    if (row.kind == 0)
    {
        EXPECT_THAT(all, IsEmpty());
        // A gesture that creates nothing must not ask for a redraw or mark the document as
        // modified.
        EXPECT_THAT(Texts("view"), IsEmpty());
        EXPECT_FALSE(DocumentModified());
        EXPECT_THAT(SelectedOf(0), IsEmpty());
        return;
    }
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(shapes.size(), 1u);
    VyAnnotShape* shape = shapes[0];
    EXPECT_EQ(shape->GetKind(), row.kind);
    EXPECT_EQ(shape->GetAuthorId(), 7);
    EXPECT_EQ(shape->GetAuthorName(), row.author);
    // A password is stamped in local mode only; with a server session it stays empty.
    EXPECT_EQ(shape->GetAuthorPassword(), row.mode == Mode::kLocalLoggedIn ? L"secret" : L"");
    EXPECT_EQ(shape->GetSpreadUID(), static_cast<std::int32_t>(Spreads()[0]));
    EXPECT_NE(shape->GetCreated(), 0);
    EXPECT_TRUE(DocumentModified());
    EXPECT_FALSE(Texts("view").empty());
    if (row.kind == VyAnnotShape::kTextKind)
    {
        const auto* note = static_cast<VyAnnotTextShape*>(shape);
        // The row's box is relative to the spread, so the note's position is compared as an
        // offset, with a small tolerance for the conversion.
        const hs::PMPoint offset = OffsetOf(0, note);
        EXPECT_NEAR(offset.x, row.box.x, 1e-6);
        EXPECT_NEAR(offset.y, row.box.y, 1e-6);
        EXPECT_NEAR(note->GetWidth(), row.box.width, 1e-6);
        EXPECT_NEAR(note->GetHeight(), row.box.height, 1e-6);
        // A new note is selected and shown, its text ready for typing.
        EXPECT_THAT(SelectedOf(0), ElementsAre(shape));
        EXPECT_EQ(panel_->GetShapes(), std::vector<VyAnnotShape*>{shape});
    }
    else
    {
        const auto* stroke = static_cast<VyAnnotBezier*>(shape);
        const hs::PMRect bounds = SpreadBounds(0);
        // A lower limit, since the stroke may hold more points than the gesture had steps. Its
        // first and last points must still lie at the press and the release.
        ASSERT_GE(stroke->GetPoints().size(), row.steps.size());
        EXPECT_NEAR(stroke->GetPoints().front().GetX() - bounds.left, row.steps[0].dx, 1e-6);
        EXPECT_NEAR(stroke->GetPoints().back().GetX() - bounds.left, row.steps.back().dx, 1e-6);
        // Unlike a note, a new stroke is not selected, and the rows expect the sketch tool to stay
        // active for the next one.
        EXPECT_THAT(SelectedOf(0), IsEmpty());
    }
}

// The start point stays where it was pressed and only the dragged corner is held back. On a spread
// 600 wide the box would run from offset 100 to 594, not to the pointer's 1100.
TEST_F(AnnotToolFixture, ABoxDraggedBeyondTheSpreadStopsSixPointsInsideIt)
{
    Use(kAnnotTextToolBoss);
    const hs::PMRect bounds = SpreadBounds(0);
    const double width = bounds.right - bounds.left;
    const double height = bounds.bottom - bounds.top;
    // Both later points are beyond the right edge, but only the last is below the bottom, so each
    // direction is limited on its own.
    ASSERT_TRUE(Drag({Near(0, 100, 100), Near(0, width + 400, height / 2), Near(0, width + 500, height + 300)}));

    ASSERT_EQ(ShapesOf(0).size(), 1u);
    double x = 0, y = 0, w = 0, h = 0;
    ShapesOf(0)[0]->GetBounds(x, y, w, h);
    EXPECT_NEAR(x + w, bounds.right - 6, 1e-6);
    EXPECT_NEAR(y + h, bounds.bottom - 6, 1e-6);
    EXPECT_NEAR(x, bounds.left + 100, 1e-6);
}

constexpr hs::uint32 kSpace = hs::kSpaceModifier;

// In the click rows the pointer goes 2 and 3, or 3 and 1, away from the press, too little for a
// shape. The note dragged out at the top left has a box of no size, yet it is created: the
// pointer's way counts, not the limited box, whose corners both land on (6, 6). With the space bar
// the box keeps its 50 x 50 and follows the last move of (20, 30), from (100, 100) to (120, 130).
INSTANTIATE_TEST_SUITE_P(
    Rows, AnnotCreationToolsTest,
    ::testing::Values(
        CreationRow{"SketchClickWithin3Pixels", kAnnotSketchToolBoss, Mode::kServer, {{100, 100, 0}, {102, 103, 0}},
                    true, 0, {}, L"", kAnnotSketchToolBoss},
        CreationRow{"NoteClickWithin3Pixels", kAnnotTextToolBoss, Mode::kServer, {{100, 100, 0}, {103, 101, 0}},
                    true, 0, {}, L"", kAnnotTextToolBoss},
        CreationRow{"NoteWithLayerHidden", kAnnotTextToolBoss, Mode::kLayerHidden, {{100, 100, 0}, {200, 150, 0}},
                    false, 0, {}, L"", kAnnotTextToolBoss},
        CreationRow{"SketchWithLayerHidden", kAnnotSketchToolBoss, Mode::kLayerHidden,
                    {{100, 100, 0}, {200, 150, 0}}, false, 0, {}, L"", kAnnotSketchToolBoss},
        CreationRow{"NoteLocalWithoutLogin", kAnnotTextToolBoss, Mode::kLocalWithoutLogin,
                    {{100, 100, 0}, {200, 150, 0}}, false, 0, {}, L"", kAnnotTextToolBoss},
        CreationRow{"SketchLocalWithoutLogin", kAnnotSketchToolBoss, Mode::kLocalWithoutLogin,
                    {{100, 100, 0}, {200, 150, 0}}, false, 0, {}, L"", kAnnotSketchToolBoss},
        CreationRow{"NoteOnServer", kAnnotTextToolBoss, Mode::kServer, {{100, 100, 0}, {150, 120, 0}, {200, 150, 0}},
                    true, VyAnnotShape::kTextKind, {100, 100, 100, 50}, L"Lena Ortiz", kAnnotSelectToolBoss},
        CreationRow{"NoteDrawnUpwardsLeft", kAnnotTextToolBoss, Mode::kServer, {{200, 150, 0}, {100, 100, 0}}, true,
                    VyAnnotShape::kTextKind, {100, 100, 100, 50}, L"Lena Ortiz", kAnnotSelectToolBoss},
        CreationRow{"NoteLocalLoggedIn", kAnnotTextToolBoss, Mode::kLocalLoggedIn, {{100, 100, 0}, {200, 150, 0}},
                    true, VyAnnotShape::kTextKind, {100, 100, 100, 50}, L"lena", kAnnotSelectToolBoss},
        CreationRow{"NoteDraggedOutAtTheTopLeftStopsInside", kAnnotTextToolBoss, Mode::kServer,
                    {{2, 3, 0}, {-500, -400, 0}}, true, VyAnnotShape::kTextKind, {6, 6, 0, 0}, L"Lena Ortiz",
                    kAnnotSelectToolBoss},
        CreationRow{"SpaceBarMovesTheNoteAsAWhole", kAnnotTextToolBoss, Mode::kServer,
                    {{100, 100, 0}, {150, 150, 0}, {170, 180, kSpace}}, true, VyAnnotShape::kTextKind,
                    {120, 130, 50, 50}, L"Lena Ortiz", kAnnotSelectToolBoss},
        CreationRow{"StrokeOnServer", kAnnotSketchToolBoss, Mode::kServer,
                    {{100, 100, 0}, {120, 110, 0}, {140, 130, 0}}, true, VyAnnotShape::kBezierKind, {},
                    L"Lena Ortiz", kAnnotSketchToolBoss},
        CreationRow{"StrokeLocalLoggedIn", kAnnotSketchToolBoss, Mode::kLocalLoggedIn,
                    {{100, 100, 0}, {120, 110, 0}, {140, 130, 0}}, true, VyAnnotShape::kBezierKind, {}, L"lena",
                    kAnnotSketchToolBoss}),
    [](const ::testing::TestParamInfo<CreationRow>& info) { return std::string(info.param.name); });

} // namespace
} // namespace annottest
