// What the fill command applies (command data, 0x6E30).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/swatches/IFillCmdData.h"

namespace hs {

namespace {

class FillCmdData final : public CPMUnknown<IFillCmdData> {
public:
  explicit FillCmdData(IPMUnknown* boss) : CPMUnknown(boss) {}

  // The smart pointer takes over a reference without adding one, so one is added first. Doing that
  // before reset also keeps the object alive when it is set again. Null clears the field.
  void SetRenderObject(IPMUnknown* renderObject) override {
    if (renderObject) renderObject->AddRef();
    render_.reset(renderObject);
  }
  // Lends the pointer without a new reference.
  IPMUnknown* GetRenderObject() const override { return render_.get(); }

private:
  InterfacePtr<IPMUnknown> render_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(FillCmdData, kFillCmdDataImpl);

}  // namespace hs
