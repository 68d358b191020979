// The annotation select tool through scripted gestures: selecting, moving, resizing, the rubber
// band, the author check, spreads, an aborted drag, the cursors and the drag sprite's drawing.

#include "AnnotToolFixture.h"

#include "commonZi/Annotations/VyAnnotTextShape.h"
#include "host/events/KeyEvent.h"
#include "host/journal/Journal.h"
#include "host/views/RectText.h"

#include <algorithm>
#include <tuple>

namespace annottest
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The note's geometry as offsets in the spread: x, y, width, height.
using Geometry = std::tuple<double, double, double, double>;

// Starts each test with the select tool active and offers short ways to read and prepare shapes.
class AnnotSelectToolTest : public AnnotToolFixture
{
protected:
    void SetUp() override
    {
        AnnotToolFixture::SetUp();
        Use(kAnnotSelectToolBoss);
    }

    // For notes on the first spread only: the cast is unchecked and the offset is taken from
    // spread 0.
    Geometry GeometryOf(VyAnnotShape* shape)
    {
        const auto* note = static_cast<VyAnnotTextShape*>(shape);
        const hs::PMPoint offset = OffsetOf(0, note);
        return {offset.x, offset.y, note->GetWidth(), note->GetHeight()};
    }
    // Selects on the first spread's layer directly, without a gesture, and adds to the shapes
    // already selected.
    void Select(VyAnnotShape* shape) { Layer(Spreads()[0])->SelectShape(shape); }

    // The layer as a list of texts: each shape's geometry, times and selection, in drawing order.
    std::vector<std::string> Snapshot(int spread)
    {
        // The address is part of each line, so a shape replaced by an equal copy counts as a
        // change, as does another drawing order. The last line counts the deleted shapes.
        std::vector<std::string> lines;
        for (VyAnnotShape* shape : ShapesOf(spread))
        {
            double x = 0, y = 0, width = 0, height = 0;
            shape->GetBounds(x, y, width, height);
            lines.push_back(std::to_string(reinterpret_cast<std::uintptr_t>(shape)) + " " + std::to_string(x) + " " +
                            std::to_string(y) + " " + std::to_string(width) + " " + std::to_string(height) + " " +
                            std::to_string(shape->GetModified()) + (shape->IsSelected() ? " selected" : ""));
        }
        std::vector<VyAnnotShape*> deleted;
        Layer(Spreads()[spread])->GetDeletedShapes(deleted);
        lines.push_back("deleted " + std::to_string(deleted.size()));
        return lines;
    }
};

TEST_F(AnnotSelectToolTest, AShapeOfAnotherAuthorIsSelectedByAClickButNeitherMovesNorResizes)
{
    // Author 8, while the user is 7; the note is 30 x 40, so a press at (115, 120) hits its
    // middle.
    VyAnnotShape* other = AddNote(0, 100, 100, 8);
    privileges_->answer = false;

    // The drag is accepted, since it selects the note, but its way of (50, 50) must have no effect
    // on the geometry.
    EXPECT_TRUE(Drag({Near(0, 115, 120), Near(0, 165, 170)}));
    EXPECT_THAT(SelectedOf(0), ElementsAre(other));
    EXPECT_EQ(panel_->GetShapes(), std::vector<VyAnnotShape*>{other});
    EXPECT_EQ(GeometryOf(other), Geometry(100, 100, 30, 40));

    // Its bottom-right handle.
    EXPECT_TRUE(Drag({Near(0, 130, 140), Near(0, 180, 190)}));
    EXPECT_EQ(GeometryOf(other), Geometry(100, 100, 30, 40));
    EXPECT_THAT(ShapesOf(0), ElementsAre(other));
    // Still 0: a refused drag must not stamp a time of change, nor mark the document.
    EXPECT_EQ(other->GetModified(), 0);
    EXPECT_FALSE(DocumentModified());

    // With the privilege to change others' shapes it moves.
    privileges_->answer = true;
    // The way of (10, 20) takes the note from (100, 100) to (110, 120).
    EXPECT_TRUE(Drag({Near(0, 115, 120), Near(0, 125, 140)}));
    EXPECT_EQ(GeometryOf(other), Geometry(110, 120, 30, 40));
}

TEST_F(AnnotSelectToolTest, AHandleDragResizesOnlyTheHitShapeAndABodyDragMovesAllOnTop)
{
    VyAnnotShape* a = AddNote(0, 100, 100, 7);
    VyAnnotShape* b = AddNote(0, 200, 100, 7);
    VyAnnotShape* c = AddNote(0, 300, 300, 7);
    Select(a);
    Select(b);

    // The right edge's handle of a (handle 5).
    EXPECT_TRUE(Drag({Near(0, 130, 120), Near(0, 150, 125)}));
    // The pointer goes 20 right and 5 down. A handle on the right edge follows only the first: the
    // width grows from 30 to 50, the height stays 40.
    EXPECT_EQ(GeometryOf(a), Geometry(100, 100, 50, 40));
    EXPECT_EQ(GeometryOf(b), Geometry(200, 100, 30, 40));
    // The list is in drawing order, so the resized shape is now last, on top. The selection has
    // shrunk to it, and b keeps its modified time of 0.
    EXPECT_THAT(ShapesOf(0), ElementsAre(b, c, a));
    EXPECT_THAT(SelectedOf(0), ElementsAre(a));
    EXPECT_NE(a->GetModified(), 0);
    EXPECT_EQ(b->GetModified(), 0);
    EXPECT_TRUE(DocumentModified());

    // The body of b with both selected: both move and end on top.
    Select(b);
    // The grab is on b, but a, which is selected too, moves by the same (10, 20).
    EXPECT_TRUE(Drag({Near(0, 215, 120), Near(0, 225, 140)}));
    EXPECT_EQ(GeometryOf(a), Geometry(110, 120, 50, 40));
    EXPECT_EQ(GeometryOf(b), Geometry(210, 120, 30, 40));
    // The shape that was not dragged comes first, below both others; their order between
    // themselves is left open.
    EXPECT_EQ(ShapesOf(0).front(), c);
    EXPECT_THAT(SelectedOf(0), ::testing::UnorderedElementsAre(a, b));
    EXPECT_EQ(panel_->GetShapes(), SelectedOf(0));
}

TEST_F(AnnotSelectToolTest, ARubberBandTouchingBoundsSelectsAndShiftClickOnASelectedShapeRemovesIt)
{
    VyAnnotShape* a = AddNote(0, 100, 100, 7);
    VyAnnotShape* b = AddNote(0, 300, 300, 7);

    // The band ends exactly on a's top-left corner.
    EXPECT_TRUE(Drag({Near(0, 50, 50), Near(0, 100, 100)}));
    EXPECT_THAT(SelectedOf(0), ElementsAre(a));
    // One point short of the corner the band touches nothing. It also empties the selection the
    // first band made, in the layer and in the panel.
    EXPECT_TRUE(Drag({Near(0, 50, 50), Near(0, 99, 99)}));
    EXPECT_THAT(SelectedOf(0), IsEmpty());
    EXPECT_THAT(panel_->GetShapes(), IsEmpty());

    Select(a);
    Select(b);
    // Press and release at the same point make a click; with Shift it turns the selection of the
    // hit shape over and leaves the others alone.
    EXPECT_TRUE(Drag({Near(0, 115, 120), Near(0, 115, 120)}, hs::kShiftModifier));
    EXPECT_THAT(SelectedOf(0), ElementsAre(b));
    // A Shift-click on an unselected shape adds it.
    EXPECT_TRUE(Drag({Near(0, 115, 120), Near(0, 115, 120)}, hs::kShiftModifier));
    EXPECT_THAT(SelectedOf(0), ::testing::UnorderedElementsAre(a, b));
    // A plain click selects the one shape.
    EXPECT_TRUE(Drag({Near(0, 315, 320), Near(0, 315, 320)}));
    EXPECT_THAT(SelectedOf(0), ElementsAre(b));
    EXPECT_EQ(GeometryOf(b), Geometry(300, 300, 30, 40));
}

TEST_F(AnnotSelectToolTest, SelectsInLocalModeWithoutALoginButNotWithTheLayerHidden)
{
    VyAnnotShape* note = AddNote(0, 100, 100, 7);
    // Selecting needs no login, whereas the note and sketch tools refuse the press in this state.
    SetLocal(true, false);
    EXPECT_TRUE(Drag({Near(0, 115, 120), Near(0, 115, 120)}));
    EXPECT_THAT(SelectedOf(0), ElementsAre(note));

    // Emptied first, so that a selection found at the end could only come from the refused press.
    Layer(Spreads()[0])->DeselectAll();
    preferences_->getShowAnnotLayerAnswer = false;
    EXPECT_FALSE(Drag({Near(0, 115, 120), Near(0, 115, 120)}));
    EXPECT_THAT(SelectedOf(0), IsEmpty());
}

TEST_F(AnnotSelectToolTest, APressOnASecondSpreadDeselectsTheFirstSpreadsShapesAndMakesItCurrent)
{
    VyAnnotShape* first = AddNote(0, 100, 100, 7);
    Select(first);
    ASSERT_EQ(FrontView()->GetSpread(), Spreads()[0]);
    // The press itself must log the change of the current spread, so earlier entries are dropped.
    Journal().Clear();

    EXPECT_TRUE(Drag({Near(1, 50, 50), Near(1, 50, 50)}));
    EXPECT_THAT(SelectedOf(0), IsEmpty());
    EXPECT_FALSE(first->IsSelected());
    EXPECT_EQ(FrontView()->GetSpread(), Spreads()[1]);
    EXPECT_TRUE(Journal().Contains("view", "current spread " + std::to_string(Spreads()[1])));
    EXPECT_FALSE(Texts("view").empty());
}

TEST_F(AnnotSelectToolTest, AnAbortedDragPutsTheShapesBackWhereAndAsTheyWereStillSelected)
{
    VyAnnotShape* a = AddNote(0, 100, 100, 7);
    VyAnnotShape* b = AddNote(0, 200, 100, 7);
    // Never selected, but needed for the order: a finished drag would put a and b above this note,
    // so the snapshot shows whether an abort restores the order too.
    AddNote(0, 300, 300, 7);
    Select(a);
    Select(b);
    const std::vector<std::string> before = Snapshot(0);

    // Both kinds of drag start from the same selection, so the first abort must restore everything
    // before the second press. A finished handle drag would leave a alone selected; after the
    // abort both must be.
    for (const hs::PMPoint& grab : {Near(0, 115, 120), Near(0, 130, 120)})  // the body, then a's handle 5
    {
        ASSERT_TRUE(hs::Gestures::Press(grab));
        hs::Gestures::Move(Near(0, 160, 170));
        hs::Gestures::Move(Near(0, 170, 190));
        hs::Gestures::Abort();
        EXPECT_EQ(Snapshot(0), before);
        EXPECT_THAT(SelectedOf(0), ElementsAre(a, b));
        EXPECT_EQ(panel_->GetShapes(), SelectedOf(0));
    }
    EXPECT_FALSE(DocumentModified());
}

TEST_F(AnnotSelectToolTest, TheSpriteDrawsTheTrackedShapesAfterTheHandlesWithinTheirUnitedMarginBounds)
{
    VyAnnotShape* a = AddNote(0, 100, 100, 7);
    VyAnnotShape* b = AddNote(0, 200, 150, 7);
    Select(a);
    Select(b);
    ASSERT_TRUE(hs::Gestures::Press(Near(0, 115, 120)));
    Journal().Clear();
    hs::Gestures::Move(Near(0, 125, 130));

    // The shapes are in pasteboard coordinates while dragged.
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (VyAnnotShape* shape : {a, b})
    {
        double x = 0, y = 0, width = 0, height = 0;
        shape->GetBoundsWithMargin(x, y, width, height);
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x + width), bottom = std::max(bottom, y + height);
    }
    // The journal holds the sprite's rectangle in window coordinates, so the united bounds are
    // converted before the comparison.
    const hs::PMPoint topLeft = hs::Gestures::WindowPointOf({left, top});
    const hs::PMPoint bottomRight = hs::Gestures::WindowPointOf({right, bottom});
    EXPECT_TRUE(Journal().Contains("sprite", "show " + hs::RectText({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y})));

    // Runs of the same kind are folded into one entry. Handles first and shapes after them give
    // "port", "draw"; a mixed order would give a longer list.
    std::vector<std::string> kinds;
    for (const hs::JournalEntry& entry : Journal().Entries())
        if (entry.kind == "port" || entry.kind == "draw")
            if (kinds.empty() || kinds.back() != entry.kind)
                kinds.push_back(entry.kind);
    EXPECT_THAT(kinds, ElementsAre("port", "draw"));
    // Each note fills its box: both are drawn.
    std::vector<std::string> fills;
    // rfind from position 0 matches at the start of the text only.
    for (const std::string& call : Texts("draw"))
        if (call.rfind("FillRect", 0) == 0)
            fills.push_back(call);
    EXPECT_EQ(fills.size(), 2u);
    hs::Gestures::Release(Near(0, 125, 130));
    EXPECT_TRUE(Journal().Contains("sprite", "destroy"));
}

// The handle number serves the test's name and the failure message; the grab point decides which
// handle is hit.
struct CursorRow
{
    int handle;
    hs::PMPoint grab;  // offset in the spread; the note is at (100, 100), 30 × 40
    hs::int32 cursor;
};

class AnnotCursorTest : public AnnotSelectToolTest, public ::testing::WithParamInterface<std::tuple<CursorRow, bool>>
{
};

TEST_P(AnnotCursorTest, TheHandleGivesTheCursor)
{
    const auto& [row, alternate] = GetParam();
    AddNote(0, 100, 100, 7);
    // Set in every case, false included, so that no case depends on the state the one before it
    // left.
    hs::Gestures::SetAlternateCursor(alternate);
    ASSERT_TRUE(hs::Gestures::Press(Near(0, row.grab.x, row.grab.y)));
    Journal().Clear();
    // The journal was cleared after the press, so the cursor looked for below must be set during
    // the move.
    hs::Gestures::Move(Near(0, row.grab.x + 10, row.grab.y + 10));
    // The alternate cursor is the plain one plus 5000: handle 1 gives 280 or 5280.
    EXPECT_THAT(Texts("tracker"), ::testing::Contains("cursor " + std::to_string(row.cursor + (alternate ? 5000 : 0))))
        << "handle " << row.handle;
    hs::Gestures::Release(Near(0, row.grab.x + 10, row.grab.y + 10));
}

// Handles 1 to 8 are the corners and edge middles of the 30 x 40 note, row by row from the top
// left. Those opposite each other share a cursor, as 1 and 8 do with 280. 0 is a press outside the
// note and 9 one on its body, both with 309. Combined with the two cursor states, the ten rows
// make 20 cases.
INSTANTIATE_TEST_SUITE_P(
    Handles, AnnotCursorTest,
    ::testing::Combine(::testing::Values(CursorRow{0, {50, 50}, 309}, CursorRow{1, {100, 100}, 280},
                                         CursorRow{2, {115, 100}, 277}, CursorRow{3, {130, 100}, 279},
                                         CursorRow{4, {100, 120}, 278}, CursorRow{5, {130, 120}, 278},
                                         CursorRow{6, {100, 140}, 279}, CursorRow{7, {115, 140}, 277},
                                         CursorRow{8, {130, 140}, 280}, CursorRow{9, {115, 120}, 309}),
                       ::testing::Bool()),
    [](const auto& info) {
        return "Handle" + std::to_string(std::get<0>(info.param).handle) + (std::get<1>(info.param) ? "Alternate" : "");
    });

} // namespace
} // namespace annottest
