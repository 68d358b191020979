// An object's bounding box in one call (0x16CA).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/IGeometry.h"
#include "host/layout/ITransform.h"
#include "host/layout/ITransformFacade.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class TransformFacade final : public CPMUnknown<ITransformFacade> {
public:
  explicit TransformFacade(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMRect GetBoundingBox(const IGeometry* geometry, const PMMatrix& extra, int32 space, int32 kind) const override {
    // The transform comes from this object but the geometry from the caller, so both should belong
    // to the same object for the box to make sense.
    InterfacePtr<ITransform> transform(fBoss, IID_ITRANSFORM);
    if (!geometry || !transform) return PMRect();
    // The extra matrix is applied first, in inner coordinates, and the step to the requested space
    // is added after it. Inner space therefore uses the extra matrix alone.
    PMMatrix matrix = extra;
    switch (space) {
      case kInnerSpace: break;
      case kParentSpace: matrix.PostConcat(transform->GetInnerToParentMatrix()); break;
      case kSpreadSpace: matrix.PostConcat(transform->GetInnerToSpreadMatrix()); break;
      case kPasteboardSpace: matrix.PostConcat(transform->GetInnerToPasteboardMatrix()); break;
      // An unknown space gives a default rectangle, as do an unknown kind of bounds, a null
      // geometry and a missing transform.
      default: return PMRect();
    }
    if (kind == kPathBounds) return geometry->GetBBox(matrix);
    if (kind == kStrokeBounds) return geometry->GetStrokeBoundingBox(matrix);
    return PMRect();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TransformFacade, kTransformFacadeImpl);

}  // namespace hs
