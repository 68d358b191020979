// The layout-view utilities of the utilities boss.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/InterfacePtr.h"
#include "host/views/HostUI.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/ILayoutViewUtils.h"
#include "host/views/LayoutViews.h"

namespace hs {

namespace {

// Holds no state: the queries go to the views of the running HostUI at each call, so a view opened
// or closed in between is seen at once. The methods presume that a host is running.
class LayoutViewUtils final : public CPMUnknown<ILayoutViewUtils> {
public:
  explicit LayoutViewUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  ILayoutControlData* QueryFrontView() const override { return HostUI::Running()->GetViews().QueryFrontView(); }
  ILayoutControlData* QueryView(const UIDRef& document, int32 index) const override {
    return HostUI::Running()->GetViews().QueryView(document, index);
  }
  void InvalidateFrontView(const PMRect& pasteboardRect) const override {
    // Without a front view nothing happens. In an open layout window the invalidation comes back
    // as an exposure, so the redraw follows at a later dispatch.
    InterfacePtr<ILayoutControlData> view(QueryFrontView());
    if (view) view->InvalidateRect(pasteboardRect);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(LayoutViewUtils, kLayoutViewUtilsImpl);

}  // namespace hs
