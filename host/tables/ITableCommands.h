#pragma once
// Changing the grid of a table.

#include "host/objects/IPMUnknown.h"
#include "host/tables/GridAddress.h"
#include "host/tables/TableIDs.h"

namespace hs {

class AttributeBossList;

// On the table model (0xB63B): changes of the grid. Undoable inside a command.
class ITableCommands : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLECOMMANDS;
  // Merges the cells of the area into the top-left one; the other cells' texts are dropped.
  virtual bool16 MergeCells(const GridArea& area) = 0;
  // Makes the cell a graphic cell holding the frame (its text thread is dropped).
  virtual bool16 PlaceFrameInCell(const GridAddress& cell, UID frame) = 0;

  // Table and cell attributes: the list's attributes are added to (or replace those of their
  // class in) every cell of the area (a merged cell by its anchor), the whole table, the rows
  // [first, first + count) or the columns. kFalse for a null list or a range outside the table.
  virtual bool16 ApplyCellOverrides(const AttributeBossList* list, const GridArea& area) = 0;
  virtual bool16 ApplyTableOverrides(const AttributeBossList* list) = 0;
  virtual bool16 ApplyRowOverrides(const AttributeBossList* list, int32 first, int32 count) = 0;
  virtual bool16 ApplyColumnOverrides(const AttributeBossList* list, int32 first, int32 count) = 0;
};

}  // namespace hs
