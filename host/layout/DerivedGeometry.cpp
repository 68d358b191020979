// The geometry of groups and spreads (0x16C8): derived from what they hold, not stored. A group's
// path bounds are the union of its children's bounds in the group's coordinates, a spread's the
// union of its pages'. Neither has a stroke; setting bounds or stroke does nothing.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IGeometry.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

template <bool kSpread>
class DerivedGeometry final : public CPMUnknown<IGeometry> {
public:
  explicit DerivedGeometry(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMRect GetPathBoundingBox() const override {
    const UIDRef self = GetUIDRef();
    if (self.IsNull()) return PMRect();
    IDataBase* db = self.GetDataBase();
    if (kSpread) return layout::SpreadBounds(db, self.GetUID());
    // Groups nest a few levels; a damaged file may nest one in itself.
    static int depth = 0;
    if (depth > kMaxDepth) return PMRect();
    ++depth;
    bool first = true;
    PMRect bounds;
    for (UID child : layout::ChildrenOf(db, self.GetUID())) {
      InterfacePtr<IGeometry> geometry(UIDRef(db, child), IID_IGEOMETRY);
      if (!geometry) continue;
      const PMRect childBounds = geometry->GetBBox(layout::InnerToParent(db, child));
      bounds = first ? childBounds : bounds.Union(childBounds);
      first = false;
    }
    --depth;
    return bounds;
  }
  PMRect GetBBox(const PMMatrix& innerTo) const override { return innerTo.Transform(GetPathBoundingBox()); }
  PMRect GetStrokeBoundingBox() const override { return GetPathBoundingBox(); }
  PMRect GetStrokeBoundingBox(const PMMatrix& innerTo) const override { return GetBBox(innerTo); }
  PMReal GetStrokeWeight() const override { return 0; }
  void SetPathBoundingBox(const PMRect&) override {}
  void SetStrokeWeight(PMReal) override {}

private:
  static constexpr int kMaxDepth = 256;
};

using GroupGeometry = DerivedGeometry<false>;
using SpreadGeometry = DerivedGeometry<true>;

}  // namespace

HS_REGISTER_IMPLEMENTATION(GroupGeometry, kGroupGeometryImpl);
HS_REGISTER_IMPLEMENTATION(SpreadGeometry, kSpreadGeometryImpl);

}  // namespace hs
