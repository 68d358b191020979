// The workspace interface (0x2201) of the document workspace.

#include "host/database/IDataBase.h"
#include "host/documents/IWorkspace.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"

namespace hs {

namespace {

// Stores no link to the document: it is found as the root object of the database both live in.
// Without a database the answer is the null reference.
class WorkspaceImpl final : public CPMUnknown<IWorkspace> {
public:
  explicit WorkspaceImpl(IPMUnknown* boss) : CPMUnknown(boss) {}

  UIDRef GetDocumentRef() const override {
    IDataBase* db = GetDataBase();
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef();
  }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(WorkspaceImpl, kWorkspaceImpl);

}  // namespace hs
