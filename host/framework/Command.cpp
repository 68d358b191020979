/*
 * Stores a command's item list and resolves its target: an explicit target wins, then the session
 * workspace, then the item list's database root.
 */
#include "host/framework/Command.h"

#include "host/database/IDataBase.h"
#include "host/objects/InterfacePtr.h"
#include "host/session/ISession.h"

namespace hs {

void Command::SetItemList(const UIDList& items) {
  items_ = items;
  // An empty list still counts as set, so GetItemList returns it rather than null.
  hasItems_ = true;
}

void Command::SetUpTarget() {
  if (!explicitTarget_.IsNull()) {
    target_ = explicitTarget_;
    return;
  }
  if (targetKind_ == kSessionWorkspaceTarget) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IPMUnknown> workspace(session ? session->QueryWorkspace() : nullptr);
    target_ = hs::GetUIDRef(workspace);
    return;
  }
  IDataBase* db = hasItems_ ? items_.GetDataBase() : nullptr;
  target_ = db ? UIDRef(db, db->GetRootUID()) : UIDRef();
}

}  // namespace hs
