// The links panel's selection (0x20605): whatever was set last.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/links/ILinksPanelUtils.h"

namespace hs {

namespace {

class LinksPanelUtils final : public CPMUnknown<ILinksPanelUtils> {
public:
  explicit LinksPanelUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  UIDList GetSelectedLinks() const override { return selected_; }
  void SetSelectedLinks(const UIDList& links) override { selected_ = links; }

private:
  UIDList selected_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LinksPanelUtils, kLinksPanelUtilsImpl);

}  // namespace hs
