// The host's tool interface on tool bosses.

#include "host/tools/CTool.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class ToolImpl final : public CTool {
public:
  explicit ToolImpl(IPMUnknown* boss) : CTool(boss) {}
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ToolImpl, kToolImpl);

}  // namespace hs
