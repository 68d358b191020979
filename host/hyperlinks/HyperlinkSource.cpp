// The kind of a hyperlink source (0x13504), by its class.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IHyperlinkSource.h"

namespace hs {

namespace {

class HyperlinkSource final : public CPMUnknown<IHyperlinkSource> {
public:
  explicit HyperlinkSource(IPMUnknown* boss) : CPMUnknown(boss) {}

  Kind GetSourceKind() const override { return GetClass(this) == kHyperlinkPageItemSourceBoss ? kPageItemSource : kTextSource; }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(HyperlinkSource, kHyperlinkSourceImpl);

}  // namespace hs
