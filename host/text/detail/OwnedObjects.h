#pragma once
// Deleting the objects of owned items whose anchors left the text (host-internal).

#include "host/text/detail/StoryData.h"

#include <vector>

namespace hs {
class IDataBase;
}

namespace hs::text {

// Deletes each item with everything below it (a table frame with its table model).
void DeleteOwnedObjects(IDataBase* db, const std::vector<OwnedItem>& items);

}  // namespace hs::text
