#pragma once
// The threads of a table's text cells.

#include "host/objects/IPMUnknown.h"
#include "host/tables/TableIDs.h"

namespace hs {

// On the table model (0x26C): the cells' text in the story's index space. A cell thread's last
// character is the cell end.
class ITableCellThreads : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLECELLTHREADS;

  // Slot 3: the index of the cell's thread among the story's threads; -1 for a graphic cell or
  // an unknown grid id.
  virtual int32 GetCellThread(int32 gridID) const = 0;
  // Slot 6: the start and length of the cell's thread; false when it has none.
  virtual bool16 GetCellTextRange(int32 gridID, int32* start, int32* length) const = 0;
};

}  // namespace hs
