// The host's tool interface on tool bosses.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/runtime/Host.h"
#include "host/tools/ITool.h"
#include "host/tools/ToolState.h"

namespace hs {

namespace {

class ToolImpl final : public CPMUnknown<ITool> {
public:
  explicit ToolImpl(IPMUnknown* boss) : CPMUnknown(boss) {}

  ClassID GetToolClass() const override { return GetClass(fBoss); }
  ClassID GetToolType() const override {
    auto tool = Host::Get()->GetTools().Find(GetToolClass());
    return tool ? tool->toolType : kInvalidClass;
  }
  int32 GetToolKind() const override {
    auto tool = Host::Get()->GetTools().Find(GetToolClass());
    return tool ? tool->kind : kOtherTool;
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ToolImpl, kToolImpl);

}  // namespace hs
