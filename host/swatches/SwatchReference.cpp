// The colour of a colour swatch (0x133): the swatch itself.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/swatches/ISwatchReference.h"

namespace hs {

namespace {

class SwatchReference final : public CPMUnknown<ISwatchReference> {
public:
  explicit SwatchReference(IPMUnknown* boss) : CPMUnknown(boss) {}
  UID GetColorUID() const override { return GetUIDRef().GetUID(); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(SwatchReference, kSwatchReferenceImpl);

}  // namespace hs
