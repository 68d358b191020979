// The view list (0x16436) of a document.

#include "host/documents/DocumentManager.h"
#include "host/documents/IDocumentViewList.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

// Keeps no views of its own: the count lives in DocumentManager's entry for this database.
class DocumentViewList final : public CPMUnknown<IDocumentViewList> {
public:
  explicit DocumentViewList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetViewCount() const override {
    const auto* document = DocumentManager::Running()->Find(GetDataBase());
    // A database the manager has no entry for counts as having no views.
    return document ? document->views : 0;
  }

  void CloseAll() override {
    // Taken before the close, since this object goes away with its document; nothing here may
    // touch members after Close.
    const UIDRef document = GetUIDRef();
    DocumentManager::Running()->Close(document);
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DocumentViewList, kDocumentViewListImpl);

}  // namespace hs
