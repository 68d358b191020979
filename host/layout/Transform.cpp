// The coordinate spaces of spreads, spread layers, pages and page items (0x2C07, persistent).
//
// Stored form: the inner-to-parent matrix as six reals (a, b, c, d, tx, ty).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/ITransform.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/streams/IPMStream.h"

namespace hs {

namespace {

class Transform final : public CPMUnknown<ITransform> {
public:
  explicit Transform(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMMatrix GetInnerToParentMatrix() const override { return matrix_; }

  void SetInnerToParentMatrix(const PMMatrix& matrix) override {
    if (matrix == matrix_) return;
    PreDirty();
    matrix_ = matrix;
  }

  PMMatrix GetInnerToSpreadMatrix() const override {
    const UIDRef self = GetUIDRef();
    return self.IsNull() ? matrix_ : layout::InnerToSpread(self.GetDataBase(), self.GetUID());
  }

  PMMatrix GetInnerToPasteboardMatrix() const override {
    const UIDRef self = GetUIDRef();
    if (self.IsNull()) return matrix_;
    IDataBase* db = self.GetDataBase();
    const UID spread = layout::SpreadOf(db, self.GetUID());
    return GetInnerToSpreadMatrix() * layout::SpreadToPasteboard(db, spread);
  }

  void ReadWrite(IPMStream* stream, ImplementationID) {
    PMReal values[6] = {matrix_.A(), matrix_.B(), matrix_.C(), matrix_.D(), matrix_.TX(), matrix_.TY()};
    stream->XferReal(values, 6);
    if (stream->IsReading()) matrix_ = PMMatrix(values[0], values[1], values[2], values[3], values[4], values[5]);
  }

private:
  PMMatrix matrix_;
};

}  // namespace

HS_REGISTER_PERSISTENT_IMPLEMENTATION(Transform, kTransformImpl);

}  // namespace hs
