// The session's clipboard (0x7514): its state and the page-item scrap handler (the session
// itself, answering 0xF03).

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Faults.h"
#include "host/objects/InterfacePtr.h"
#include "host/scrap/IClipboardController.h"
#include "host/scrap/IPageItemScrapData.h"

namespace hs {

namespace {

class ClipboardController final : public CPMUnknown<IClipboardController> {
public:
  explicit ClipboardController(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetClipboardState() const override { return Faults::Running()->IsClipboardBusy() ? 1 : 0; }

  IPMUnknown* QueryHandler(uint32 flavor) override {
    return flavor == kPageItemFlavor ? QueryInterface(IID_IPAGEITEMSCRAPDATA) : nullptr;
  }

  // The session holds one handler, so the active scrap is always that one; it is remembered to
  // answer what was made current.
  void SetActiveScrap(IPMUnknown* handler) override { active_ = handler != nullptr; }
  IPMUnknown* QueryActiveScrap() override { return active_ ? QueryInterface(IID_IPAGEITEMSCRAPDATA) : nullptr; }

private:
  bool active_ = false;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ClipboardController, kClipboardControllerImpl);

}  // namespace hs
