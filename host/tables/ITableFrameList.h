#pragma once
// The frames a table runs through.

#include "host/objects/IPMUnknown.h"
#include "host/tables/TableFrameListIDs.h"

#include <vector>

namespace hs {

// On the table model, persistent: the table frames of the table, one per text frame that shows
// a part of it, in the order the table flows through them. A table that no step split answers
// its one table frame (ITableModel::GetTableFrameUID).
class ITableFrameList : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLEFRAMELIST;
  virtual std::vector<UID> GetFrames() const = 0;
  // Host: the frames after the table's first; the list then answers the first and these.
  virtual void SetFollowingFrames(const std::vector<UID>& frames) = 0;
};

}  // namespace hs
