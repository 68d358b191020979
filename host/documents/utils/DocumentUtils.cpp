// The document utilities (0x15F) on the utilities boss.

#include "host/documents/DocumentManager.h"
#include "host/documents/utils/IDocFileHandler.h"
#include "host/documents/utils/IDocumentUtils.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/objects/ObjectModel.h"

namespace hs {

namespace {

class DocumentUtils final : public CPMUnknown<IDocumentUtils> {
public:
  explicit DocumentUtils(IPMUnknown* boss) : CPMUnknown(boss) {}

  // Creates a handler on each call and ignores the document, which the handler's own methods take
  // as an argument instead.
  IDocFileHandler* QueryDocFileHandler(const UIDRef&) override {
    return CreateObject2<IDocFileHandler>(kDocFileHandlerBoss);
  }
  ErrorCode DoSaveACopy(const UIDRef& document, int32) override {
    // A null target tells the manager that the caller named no file; the overload below passes the
    // address of the caller's file, which is needed just for the call's duration here.
    return DocumentManager::Running()->SaveACopy(document, nullptr);
  }
  ErrorCode DoSaveACopy(const UIDRef& document, const IDFile& target) override {
    return DocumentManager::Running()->SaveACopy(document, &target);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DocumentUtils, kDocumentUtilsImpl);

}  // namespace hs
