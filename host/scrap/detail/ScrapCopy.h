#pragma once
// Copying page items between databases, and the host hold while it happens (host-internal).

#include "host/base/HostTypes.h"

#include <vector>

namespace hs {
class IDataBase;
}

namespace hs::scrap {

// While one lives, the host holds the database: IHostCopyUtils::IsHostHold answers true for it.
class HostHold {
public:
  explicit HostHold(const IDataBase* db);
  ~HostHold();
  HostHold(const HostHold&) = delete;
  HostHold& operator=(const HostHold&) = delete;

  static bool IsHeld(const IDataBase* db);

private:
  const IDataBase* db_;
};

// Copies the items (each with everything below it) into the target database as children of the
// parent (kInvalidUID: none), in the given order. The copies carry their whole stored form
// (black-box blocks, plug-in data); the stories their text frames show are copied with them (one
// story per thread, threaded through the copied frames in the old order) and placed content keeps
// its link to the same file. Returns the copies; an item that cannot be copied gives kInvalidUID.
std::vector<UID> CopyItems(IDataBase* source, const std::vector<UID>& items, IDataBase* target, UID parent);

}  // namespace hs::scrap
