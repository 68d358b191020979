#include "host/text/detail/OwnedObjects.h"

#include "host/database/IDataBase.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableFrame.h"

namespace hs::text {

void DeleteOwnedObjects(IDataBase* db, const std::vector<OwnedItem>& items) {
  if (!db) return;
  for (const OwnedItem& item : items) {
    if (!db->IsValidUID(item.uid)) continue;
    if (InterfacePtr<ITableFrame> table{UIDRef(db, item.uid), IID_ITABLEFRAME}) {
      const UID model = table->GetModelRef().GetUID();
      if (model != kInvalidUID && db->IsValidUID(model)) db->DeleteUID(model);
    }
    layout::DeleteTree(db, item.uid);
  }
}

}  // namespace hs::text
