// Hyperlink names (0x1352A): the name each hyperlink was given.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/hyperlinks/IHyperlink.h"
#include "host/hyperlinks/IHyperlinkUtils.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class HyperlinkUtils final : public CPMUnknown<IHyperlinkUtils> {
public:
  explicit HyperlinkUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  PMString GetName(IDataBase* db, UID hyperlink) const override {
    // The interface query doubles as the check of the UID: an object without IHyperlink leaves the
    // pointer null, and the caller gets an empty name, the same answer as for a hyperlink whose
    // name is empty.
    InterfacePtr<IHyperlink> link(UIDRef(db, hyperlink), IID_IHYPERLINK);
    return link ? link->GetName() : PMString();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(HyperlinkUtils, kHyperlinkUtilsImpl);

}  // namespace hs
