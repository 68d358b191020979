// The frame that stands for a graphic frame (0xB30B): the frame itself.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/items/IAlternateFrame.h"

namespace hs {

namespace {

class AlternateFrame final : public CPMUnknown<IAlternateFrame> {
public:
  explicit AlternateFrame(IPMUnknown* boss) : CPMUnknown(boss) {}
  UID GetFrameUID() const override { return GetUIDRef().GetUID(); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(AlternateFrame, kAlternateFrameImpl);

}  // namespace hs
