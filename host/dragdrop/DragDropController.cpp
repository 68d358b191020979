// The drag-and-drop controller of one drag.

#include "host/dragdrop/IDataExchangeHandler.h"
#include "host/dragdrop/IDragDropController.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/ObjectModel.h"
#include "host/plugins/PlugInManager.h"
#include "host/plugins/PlugInResources.h"

#include <algorithm>
#include <vector>

namespace hs {

namespace {

// Carries the data of one drag from source to target. The source side obtains a handler by
// flavour, sets it as the source handler and announces the flavours; InternalizeDragData then
// makes that handler available to the target side. The content is journaled when the handler is
// set, so bytes added later don't show there.
class DragDropController final : public CPMUnknown<IDragDropController> {
public:
  explicit DragDropController(IPMUnknown* boss) : CPMUnknown(boss) {}

  IDataExchangeHandler* QueryHandler(uint32 flavor) override {
    for (const PlugInManager::Module& module : PlugInManager::Running()->GetModules()) {
      if (module.state != PlugInManager::State::kLoaded || !module.resources) continue;
      for (const DataExchangeHandlerDefinition& handler : module.resources->dataExchangeHandlers) {
        // The first match in module order wins; later handlers of the same flavour are not
        // reached.
        if (handler.flavor != flavor) continue;
        Journal::Write("drag", "handler for " + ToHex(flavor) + ": " + ToHex(handler.handlerClass));
        return CreateObject2<IDataExchangeHandler>(handler.handlerClass);
      }
    }
    Journal::Write("drag", "handler for " + ToHex(flavor) + ": none");
    return nullptr;
  }

  void SetSourceHandler(IDataExchangeHandler* handler) override {
    // reset takes over a reference, so one is added for it first and the caller keeps its own.
    // This order also keeps the handler alive when it is set a second time.
    if (handler) handler->AddRef();
    source_.reset(handler);
    Journal::Write("drag", handler ? "source handler " + ToHex(GetClass(handler)) + " content \"" + handler->GetContent() + "\""
                                   : std::string("source handler none"));
  }

  uint32 AddDragItem(int32 itemNumber) override {
    Journal::Write("drag", "item " + std::to_string(itemNumber));
    return static_cast<uint32>(itemNumber);
  }

  void AddFlavor(uint32 flavor, uint32 itemReference) override {
    Journal::Write("drag", "flavour " + ToHex(flavor) + " item " + std::to_string(itemReference));
    // Flavours are kept once for the whole drag; the item reference goes only to the journal.
    if (!HasFlavor(flavor)) flavors_.push_back(flavor);
  }

  bool16 HasFlavor(uint32 flavor) const override {
    return std::find(flavors_.begin(), flavors_.end(), flavor) != flavors_.end() ? kTrue : kFalse;
  }

  ErrorCode InternalizeDragData(uint32 flavor) override {
    const bool ok = HasFlavor(flavor) && source_;
    Journal::Write("drag", "internalize " + ToHex(flavor) + ": " + (ok ? "done" : "nothing to internalize"));
    if (!ok) return kFailure;
    // Both sides now share one handler and no bytes are copied. A failed call returns earlier and
    // leaves the previous target handler in place.
    target_ = source_;
    return kSuccess;
  }

  IDataExchangeHandler* QueryTargetHandler() override {
    // The added reference belongs to the caller; the result is null until an InternalizeDragData
    // call has succeeded.
    if (target_) target_->AddRef();
    return target_.get();
  }

private:
  InterfacePtr<IDataExchangeHandler> source_;
  InterfacePtr<IDataExchangeHandler> target_;
  std::vector<uint32> flavors_;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DragDropController, kDragDropControllerImpl);

}  // namespace hs
