// The host's shared wide-string value, bindable under any IID.

#include "host/commands/data/IWideStringData.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class WideStringData final : public CPMUnknown<IWideStringData> {
public:
  explicit WideStringData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(const std::shared_ptr<WideString>& text) override { text_ = text; }
  std::shared_ptr<WideString> Get() const override { return text_; }

private:
  std::shared_ptr<WideString> text_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(WideStringData, kWideStringDataImpl);

}  // namespace hs
