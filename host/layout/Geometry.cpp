// The path bounds and stroke weight of pages and page items (0x16C8, persistent).
//
// Stored form: the path bounds (rect) and the stroke weight (real).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IGeometry.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class Geometry final : public CPMUnknown<IGeometry> {
public:
  explicit Geometry(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMRect GetPathBoundingBox() const override { return bounds_; }
  PMRect GetBBox(const PMMatrix& innerTo) const override { return innerTo.Transform(bounds_); }
  // Bounds of 10, 10, 110, 60 with a stroke weight of 4 give half = 2 and a box of 8, 8, 112, 62.
  PMRect GetStrokeBoundingBox() const override {
    const PMReal half = stroke_ / 2;
    return {bounds_.left - half, bounds_.top - half, bounds_.right + half, bounds_.bottom + half};
  }
  // The box is inflated in inner coordinates and then transformed, so the matrix scales the stroke
  // too: at double size a weight of 4 adds 4 on each side, not 2.
  PMRect GetStrokeBoundingBox(const PMMatrix& innerTo) const override { return innerTo.Transform(GetStrokeBoundingBox()); }
  PMReal GetStrokeWeight() const override { return stroke_; }

  void SetPathBoundingBox(const PMRect& bounds) override {
    // Unchanged bounds return before PreDirty, so setting the same value again does not mark the
    // object as changed.
    if (bounds == bounds_) return;
    PreDirty();
    bounds_ = bounds;
  }
  void SetStrokeWeight(PMReal weight) override {
    if (weight == stroke_) return;
    PreDirty();
    stroke_ = weight;
  }

  // The order of the two calls is the stored layout; swapping them would misread existing data.
  void ReadWrite(IPMStream* stream, ImplementationID) {
    stream->XferRect(bounds_);
    stream->XferReal(stroke_);
  }

private:
  PMRect bounds_;
  PMReal stroke_ = 0;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Geometry, kGeometryImpl);

}  // namespace hs
