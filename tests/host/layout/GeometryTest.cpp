// The matrix convention, stroke bounds and transformed bounds.

#include "LayoutTestPlugIn.h"

#include "host/geometry/PMMatrix.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ITransform.h"
#include "host/layout/ITransformFacade.h"
#include "host/layout/utils/IBoundsUtils.h"
#include "host/layout/utils/ITransformUtils.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace layouttest {
namespace {

// Builds a rotation about the origin in the order A, B, C, D, TX, TY. With x' = A*x + C*y and y' =
// B*x + D*y, a quarter turn takes (100, 0) to (0, 100). The cosine of 90 degrees is not exactly
// zero in floating point, so results built on this are compared with a tolerance.
PMMatrix Rotation(PMReal degrees) {
  const PMReal r = degrees * std::numbers::pi / 180;
  return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// Compares edge by edge within 1e-9, for boxes that went through a rotation; an exact comparison
// would fail on rounding alone.
void ExpectNear(const PMRect& actual, const PMRect& expected) {
  EXPECT_NEAR(actual.left, expected.left, 1e-9);
  EXPECT_NEAR(actual.top, expected.top, 1e-9);
  EXPECT_NEAR(actual.right, expected.right, 1e-9);
  EXPECT_NEAR(actual.bottom, expected.bottom, 1e-9);
}

TEST(PMMatrix, PointsMapAsTheConventionSaysAndProductsApplyLeftFirst) {
  const PMMatrix m(2, 3, 5, 7, 11, 13);
  // All six entries differ, so swapping B and C or the two translations would change the result:
  // here x is 2 + 50 + 11 = 63 and y is 3 + 70 + 13 = 86.
  EXPECT_EQ(m.Transform(PMPoint{1, 10}), (PMPoint{2 * 1 + 5 * 10 + 11, 3 * 1 + 7 * 10 + 13}));
  const PMMatrix scale = PMMatrix::Scaling(2, 3);
  const PMMatrix move = PMMatrix::Translation(10, 20);
  EXPECT_EQ((scale * move).Transform(PMPoint{1, 1}), (PMPoint{12, 23})) << "scale, then move";
  PMMatrix post = scale;
  post.PostConcat(move);
  EXPECT_EQ(post, scale * move);
  PMMatrix pre = scale;
  pre.PreConcat(move);
  // The move now acts first: (1, 1) goes to (11, 21) and is then scaled to (22, 63), so the
  // translation is scaled as well.
  EXPECT_EQ(pre.Transform(PMPoint{1, 1}), (PMPoint{22, 63})) << "move, then scale";
  PMMatrix built;
  // Scale and Translate append to what the matrix already does, in call order, which is why the
  // result equals scale * move.
  built.Scale(2, 3);
  built.Translate(10, 20);
  EXPECT_EQ(built, scale * move);
  // Setting the translation replaces the old one; adding to it would give (11, 22).
  built.SetTranslation({1, 2});
  EXPECT_EQ(built.GetTranslation(), (PMPoint{1, 2}));
}

TEST(PMMatrix, EveryInvertibleMatrixTimesItsInverseIsTheIdentity) {
  const PMMatrix rows[] = {PMMatrix(),
                           PMMatrix::Translation(-35.5, 1e4),
                           PMMatrix::Scaling(0.001, 250),
                           Rotation(30) * PMMatrix::Translation(200, -100),
                           PMMatrix(1, 0.5, -0.25, 1, 3, 4),
                           Rotation(-90) * PMMatrix::Scaling(-1, 2) * PMMatrix::Translation(612, 0)};
  for (const PMMatrix& m : rows) {
    PMMatrix inverse = m;
    ASSERT_TRUE(inverse.Invert());
    // The inverse is tried on both sides, because the translation takes a different path through
    // the arithmetic in each product.
    for (const PMMatrix& product : {m * inverse, inverse * m}) {
      const PMReal got[] = {product.A(), product.B(), product.C(), product.D(), product.TX(), product.TY()};
      const PMReal identity[] = {1, 0, 0, 1, 0, 0};
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], identity[i], 1e-9);
    }
    const PMPoint p{123.25, -7.5};
    const PMPoint back = inverse.Transform(m.Transform(p));
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
  }
  // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse.
  PMMatrix singular(1, 2, 2, 4, 5, 6);
  EXPECT_FALSE(singular.Invert());
  EXPECT_EQ(singular, PMMatrix(1, 2, 2, 4, 5, 6)) << "a singular matrix stays as it was";
}

TEST(LayoutGeometry, StrokeAndTransformedBounds) {
  LayoutFixture fixture;
  LayoutDocument doc;
  const UID frame = doc.builder.AddFrame(doc.spread1, {0, 0, 100, 50}, 4);
  InterfacePtr<IGeometry> geometry(UIDRef(doc.db, frame), IID_IGEOMETRY);
  // The stroke of 4 is centred on the path, so half of it, 2 points, lies outside each edge.
  EXPECT_EQ(geometry->GetStrokeBoundingBox(), (PMRect{-2, -2, 102, 52}));

  // Rotated a quarter turn about its origin, then moved to (200, 100).
  doc.builder.SetInnerToParent(frame, Rotation(90) * PMMatrix::Translation(200, 100));
  InterfacePtr<ITransformFacade> facade(UIDRef(doc.db, frame), IID_ITRANSFORMFACADE);
  // The turn maps (x, y) to (-y, x): the 100 by 50 box becomes x -50..0, y 0..100, and the move
  // puts it at x 150..200, y 100..200.
  ExpectNear(facade->GetBoundingBox(geometry, PMMatrix(), ITransformFacade::kSpreadSpace, ITransformFacade::kPathBounds),
             {150, 100, 200, 200});
  // The stroke box is widened before it is transformed: -2..102 by -2..52 turns into x -52..2, y
  // -2..102, then moves by (200, 100).
  ExpectNear(facade->GetBoundingBox(geometry, PMMatrix(), ITransformFacade::kSpreadSpace, ITransformFacade::kStrokeBounds),
             {148, 98, 202, 202});
  ExpectNear(facade->GetBoundingBox(geometry, PMMatrix(), ITransformFacade::kInnerSpace, ITransformFacade::kPathBounds),
             {0, 0, 100, 50});
  EXPECT_EQ(facade->GetBoundingBox(nullptr, PMMatrix(), ITransformFacade::kSpreadSpace, ITransformFacade::kPathBounds), PMRect());

  // Inside a moved group, the group's matrix follows the item's own; spread 2 lies 864 points
  // down the pasteboard.
  const UID member = doc.builder.AddFrame(doc.spread2, {10, 10, 20, 30});
  const UID group = doc.builder.AddGroup({member});
  doc.builder.SetInnerToParent(group, PMMatrix::Translation(5, 7));
  doc.builder.SetInnerToParent(member, PMMatrix::Scaling(2, 2));
  InterfacePtr<ITransform> transform(UIDRef(doc.db, member), IID_ITRANSFORM);
  EXPECT_EQ(transform->GetInnerToSpreadMatrix(), PMMatrix::Scaling(2, 2) * PMMatrix::Translation(5, 7));
  // The point is scaled to (20, 20), moved by the group to (25, 27) and then lowered by the
  // spread's offset.
  EXPECT_EQ(transform->GetInnerToPasteboardMatrix().Transform(PMPoint{10, 10}), (PMPoint{25, 27 + 864}));
  InterfacePtr<IBoundsUtils> bounds(UtilsBoss::QueryUtils<IBoundsUtils>());
  EXPECT_EQ(bounds->GetPasteboardBounds(UIDList(UIDRef(doc.db, member))), (PMRect{25, 891, 45, 931}));
  // A group's box is in the group's own space: it takes in the member's scaling but not the
  // group's move by (5, 7).
  EXPECT_EQ(InterfacePtr<IGeometry>(UIDRef(doc.db, group), IID_IGEOMETRY)->GetPathBoundingBox(), (PMRect{20, 20, 40, 60}));
}

TEST(LayoutGeometry, MovingAndSettingBoundsAreUndoable) {
  LayoutFixture fixture;
  LayoutDocument doc;
  const std::string before = ObjectsOf(*doc.db);
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  InterfacePtr<IBoundsUtils> bounds(UtilsBoss::QueryUtils<IBoundsUtils>());
  const auto spreadBounds = [&](UID item) {
    return bounds->GetPasteboardBounds(UIDList(UIDRef(doc.db, item)));
  };
  ASSERT_EQ(transform->MoveItems(UIDList(UIDRef(doc.db, doc.a)), {10, -5}), kSuccess);
  EXPECT_EQ(spreadBounds(doc.a), (PMRect{110, 95, 210, 195}));
  ASSERT_EQ(bounds->SetItemBounds(UIDRef(doc.db, doc.c), {0, 0, 50, 60}), kSuccess);
  // The bounds were set in spread coordinates but are read back on the pasteboard, hence the 864
  // added to top and bottom.
  EXPECT_EQ(spreadBounds(doc.c), (PMRect{0, 864, 50, 924}));
  ASSERT_EQ(transform->TransformItems(UIDList(UIDRef(doc.db, doc.b)), 3, 2, PMMatrix::Scaling(2, 1), 2), kSuccess);
  // Doubling x about the spread's origin takes 50..150 to 100..300; y only gains the 864.
  EXPECT_EQ(spreadBounds(doc.b), (PMRect{100, 914, 300, 1014}));
  EXPECT_TRUE(transform->DoesUnitTransformApply(1));
  // Each of the three edits is one undo step, so three undos must bring back the very same
  // objects.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(fixture.Undo(doc.db));
  EXPECT_EQ(ObjectsOf(*doc.db), before);
}

}  // namespace
}  // namespace layouttest
