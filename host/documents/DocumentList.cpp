// The application's document list.

#include "host/documents/DocumentManager.h"
#include "host/documents/IDocumentList.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

// Keeps no list of its own: each call goes to the running manager, so the answers are current at
// the call. An index may name another document after a close, since later ones move down.
class DocumentList final : public CPMUnknown<IDocumentList> {
public:
  explicit DocumentList(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetDocCount() const override { return DocumentManager::Running()->GetCount(); }
  UIDRef GetNthDocRef(int32 index) const override { return DocumentManager::Running()->GetNth(index); }
  UIDRef GetFrontDocRef() const override { return DocumentManager::Running()->GetFront(); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(DocumentList, kDocumentListImpl);

}  // namespace hs
