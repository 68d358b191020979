#pragma once
// Changing the grid of a table.

#include "host/objects/IPMUnknown.h"
#include "host/tables/GridAddress.h"
#include "host/tables/TableIDs.h"

namespace hs {

// On the table model (0xB63B): changes of the grid. Undoable inside a command.
class ITableCommands : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLECOMMANDS;
  // Merges the cells of the area into the top-left one; the other cells' texts are dropped.
  virtual bool16 MergeCells(const GridArea& area) = 0;
  // Makes the cell a graphic cell holding the frame (its text thread is dropped).
  virtual bool16 PlaceFrameInCell(const GridAddress& cell, UID frame) = 0;
};

}  // namespace hs
