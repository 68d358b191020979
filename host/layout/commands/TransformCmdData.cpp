// The matrix of the translate and transform commands.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/commands/ITransformCmdData.h"

namespace hs {

namespace {

// Holds the matrix that the transform command applies to each item of its list. GetMatrix returns
// a reference to the stored field, so a later SetMatrix also changes what a holder of that
// reference sees.
class TransformCmdData final : public CPMUnknown<ITransformCmdData> {
public:
  explicit TransformCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  const PMMatrix& GetMatrix() const override { return matrix_; }
  void SetMatrix(const PMMatrix& matrix) override { matrix_ = matrix; }

private:
  PMMatrix matrix_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(TransformCmdData, kTransformCmdDataImpl);

}  // namespace hs
