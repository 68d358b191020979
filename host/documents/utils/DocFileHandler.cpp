// The file handler of documents.

#include "host/documents/DocumentManager.h"
#include "host/documents/utils/IDocFileHandler.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

class DocFileHandler final : public CPMUnknown<IDocFileHandler> {
public:
  explicit DocFileHandler(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Being open in the DocumentManager is the one condition for closing.
  bool16 CanClose(const UIDRef& document) const override {
    return DocumentManager::Running()->IsOpen(document.GetDataBase()) ? kTrue : kFalse;
  }
  // Passes straight to the manager without asking CanClose first; the three unnamed arguments have
  // no effect.
  void Close(const UIDRef& document, int32, bool16, int32) override { DocumentManager::Running()->Close(document); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DocFileHandler, kDocFileHandlerImpl);

}  // namespace hs
