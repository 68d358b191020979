// Free-hand strokes: points, derived control points, bounding box, drawing and moving.

#include "AnnotTestSupport.h"

#include "commonZi/Annotations/VyAnnotBezier.h"
#include "commonZi/Annotations/VyDrawContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using annot_test::RecordingBackEnd;

struct Box
{
    double x, y, width, height;
};

Box BoundsOf(VyAnnotBezier& stroke)
{
    Box box{};
    stroke.GetBounds(box.x, box.y, box.width, box.height);
    return box;
}

// The constructor supplies the first point, so one AddPoint makes two. Control points belong to
// inner points, and two points have none, so Draw sets colour and line width but starts no path.
TEST(VyAnnotBezier, TwoPointsDrawNothingAndKeepAZeroBox)
{
    VyAnnotBezier stroke(5, 5);
    stroke.AddPoint(30, 40);
    std::vector<std::string> calls;
    VyDrawContext context(std::make_unique<RecordingBackEnd>(&calls));
    stroke.Draw(context);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetColour 0 0 0 1", "SetLineWidth 0"}));
    const Box box = BoundsOf(stroke);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
    EXPECT_TRUE(stroke.GetControlPoints().empty());
}

// A new point is compared with the last one kept, the constructor's point included. The first (1,
// 1) and the second (2, 2) are therefore dropped, while the closing (1, 1) stays because it
// follows (2, 2). A stroke may return to an earlier place.
TEST(VyAnnotBezier, ARepeatedPointIsDropped)
{
    VyAnnotBezier stroke(1, 1);
    stroke.AddPoint(1, 1);
    stroke.AddPoint(2, 2);
    stroke.AddPoint(2, 2);
    stroke.AddPoint(1, 1);
    EXPECT_EQ(stroke.GetPoints(), (std::vector<VyAnnotPoint>{{1, 1}, {2, 2}, {1, 1}}));
}

// The middle point b gets two controls, one on the side of a and one on the side of c. In the
// first row b is at x = 10 with neighbours 10 away, so they lie at 10 - 5 = 5 and 10 + 5 = 15.
TEST(VyAnnotBezier, CollinearEvenPointsGiveControlsHalfTheSpacingAway)
{
    struct Row
    {
        VyAnnotPoint a, b, c, incoming, outgoing;
    };
    const Row rows[] = {
        {{0, 0}, {10, 0}, {20, 0}, {5, 0}, {15, 0}},
        {{0, 0}, {0, -8}, {0, -16}, {0, -4}, {0, -12}},
        {{0, 0}, {10, 10}, {20, 20}, {5, 5}, {15, 15}},
    };
    for (const Row& row : rows) {
        VyAnnotBezier stroke(row.a.GetX(), row.a.GetY());
        stroke.AddPoint(row.b.GetX(), row.b.GetY());
        stroke.AddPoint(row.c.GetX(), row.c.GetY());
        const auto& controls = stroke.GetControlPoints();
        ASSERT_EQ(controls.size(), 2u);
        EXPECT_NEAR(controls[0].GetX(), row.incoming.GetX(), 1e-12);
        EXPECT_NEAR(controls[0].GetY(), row.incoming.GetY(), 1e-12);
        EXPECT_NEAR(controls[1].GetX(), row.outgoing.GetX(), 1e-12);
        EXPECT_NEAR(controls[1].GetY(), row.outgoing.GetY(), 1e-12);
    }
}

// The drawn path sampled densely: an independent estimate of its extent.
Box SampledBounds(const std::vector<VyAnnotPoint>& p, const std::vector<VyAnnotPoint>& c)
{
    // Needs at least three points: with two there are no control points and c[0] would not exist.
    double minX = p[0].GetX(), maxX = minX, minY = p[0].GetY(), maxY = minY;
    const auto add = [&](double x, double y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    };
    const auto quadratic = [&](const VyAnnotPoint& a, const VyAnnotPoint& k, const VyAnnotPoint& b) {
        for (int i = 0; i <= 20000; ++i) {
            const double t = i / 20000.0, u = 1 - t;
            add(u * u * a.GetX() + 2 * u * t * k.GetX() + t * t * b.GetX(),
                u * u * a.GetY() + 2 * u * t * k.GetY() + t * t * b.GetY());
        }
    };
    // Controls come in pairs, one pair for each inner point: c[2 * (j - 1)] leads into p[j] and
    // the one after it leads out. Seven points have five inner ones and so ten controls; the last,
    // c[2 * 4 + 1] = c[9], leads out of p[5].
    const std::size_t n = p.size();
    quadratic(p[0], c[0], p[1]);
    // An inner segment is a cubic from p[i] to p[i + 1], shaped by the control out of its start
    // and the control into its end; for i = 1 these are c[1] and c[2]. With three points the two
    // quadratic end segments make up the whole path and this loop does not run.
    for (std::size_t i = 1; i + 2 < n; ++i) {
        const VyAnnotPoint& k1 = c[2 * (i - 1) + 1];
        const VyAnnotPoint& k2 = c[2 * i];
        for (int s = 0; s <= 20000; ++s) {
            const double t = s / 20000.0, u = 1 - t;
            const auto at = [&](double a, double b, double d, double e) {
                return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * d + t * t * t * e;
            };
            add(at(p[i].GetX(), k1.GetX(), k2.GetX(), p[i + 1].GetX()),
                at(p[i].GetY(), k1.GetY(), k2.GetY(), p[i + 1].GetY()));
        }
    }
    quadratic(p[n - 2], c[2 * (n - 3) + 1], p[n - 1]);
    return {minX, minY, maxX - minX, maxY - minY};
}

TEST(VyAnnotBezier, BoundingBoxOfAnSCurveMatchesTheSampledPath)
{
    VyAnnotBezier stroke(0, 0);
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {10, 30}, {30, 40}, {40, 0}, {50, -40}, {70, -30}, {80, 0}})
        stroke.AddPoint(x, y);
    const Box box = BoundsOf(stroke);
    const Box sampled = SampledBounds(stroke.GetPoints(), stroke.GetControlPoints());
    // Samples can fall just beside the true extreme of a curve, so the boxes are compared with a
    // tolerance, not for equality.
    EXPECT_NEAR(box.x, sampled.x, 1e-3);
    EXPECT_NEAR(box.y, sampled.y, 1e-3);
    EXPECT_NEAR(box.width, sampled.width, 1e-3);
    EXPECT_NEAR(box.height, sampled.height, 1e-3);
    // The points span y from -40 to 40, which is 80. A box taken from the points alone would stop
    // there and fail this check.
    EXPECT_GT(box.height, 80) << "the curve swings beyond its sampled points";
}

// The end segments have one control each and go out as CurveTo1; the segment between the two inner
// points has two and goes out as CurveTo. Both of its controls are at x = 15, since the one out of
// (10, 0) and the one into (20, 0) each lie half the spacing of 10 away.
TEST(VyAnnotBezier, DrawsOneCurveThroughEveryPoint)
{
    VyAnnotBezier stroke(0, 0);
    stroke.SetColour(1, 0, 0, 0.5);
    stroke.AddPoint(10, 0);
    stroke.AddPoint(20, 0);
    stroke.AddPoint(30, 0);
    std::vector<std::string> calls;
    VyDrawContext context(std::make_unique<RecordingBackEnd>(&calls));
    stroke.Draw(context);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetColour 1 0 0 0.5", "SetLineWidth 0", "NewPath 4",
                                               "MoveTo 0 0", "CurveTo1 5 0 10 0",
                                               "CurveTo 15 0 15 0 20 0", "CurveTo1 25 0 30 0",
                                               "Stroke"}));
}

// The box is read before the move as well as after it, so a box still standing at the old place
// would be noticed.
TEST(VyAnnotBezier, MoveByMovesPointsAndBox)
{
    VyAnnotBezier stroke(0, 0);
    stroke.AddPoint(10, 20);
    stroke.AddPoint(30, 5);
    const Box before = BoundsOf(stroke);
    stroke.MoveBy(5, -3);
    const Box after = BoundsOf(stroke);
    EXPECT_NEAR(after.x, before.x + 5, 1e-9);
    EXPECT_NEAR(after.y, before.y - 3, 1e-9);
    EXPECT_NEAR(after.width, before.width, 1e-9);
    EXPECT_NEAR(after.height, before.height, 1e-9);
    // The third point (30, 5) moved by (5, -3). The position of the stroke follows the move too,
    // from 0 to 5.
    EXPECT_EQ(stroke.GetPoints()[2], VyAnnotPoint(35, 2));
    EXPECT_EQ(stroke.GetX(), 5);
    // Setting the position shifts the whole stroke, not just its first point: going from (5, -3)
    // back to (0, 0) returns the second point from (15, 17) to (10, 20).
    stroke.SetPosition(0, 0);
    EXPECT_EQ(stroke.GetPoints()[1], VyAnnotPoint(10, 20));
}

TEST(VyAnnotBezier, HitsInsideTheBoxWithMargin)
{
    VyAnnotBezier stroke(0, 0);
    stroke.AddPoint(10, 0);
    stroke.AddPoint(20, 0);
    // Starts at a value that neither result uses, so a call that left the handle alone would show.
    int handle = -1;
    // The stroke lies flat on y = 0 from x = 0 to 20, so this point is a corner of the widened
    // box. A hit inside reports handle 9 and a miss sets it back to 0.
    EXPECT_TRUE(stroke.HitTest(-3, 3, handle)); // margin 3 on each side, inclusive
    EXPECT_EQ(handle, 9);
    EXPECT_FALSE(stroke.HitTest(-3.01, 0, handle));
    EXPECT_EQ(handle, 0);
    // A wider line widens the margin: x = -5 was out of reach with the margin of 3 and is now a
    // hit.
    stroke.SetLineWidth(10);
    EXPECT_TRUE(stroke.HitTest(-5, 0, handle));
}

} // namespace
