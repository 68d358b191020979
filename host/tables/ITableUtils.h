#pragma once
// Making tables and asking about them.

#include "host/objects/IPMUnknown.h"
#include "host/tables/GridAddress.h"
#include "host/tables/TableIDs.h"

namespace hs {

class ITextModel;

// On the utilities (0xB624).
class ITableUtils : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLEUTILS;

  // Inserts a table anchor (U+0016) at the position and a table of the size whose cells are all
  // of the kind, each text cell with its own thread; answers the table model's UID, kInvalidUID
  // (global error set) when the position cannot take text. The row height, column width and flag
  // are accepted as the host takes them. Undoable inside a command.
  virtual UID InsertTable(ITextModel* model, int32 position, int32 rows, int32 cols, int32 headerRows, int32 footerRows,
                          PMReal rowHeight, PMReal colWidth, ClassID cellKind, int32 flag) = 0;
  // True when the item is the frame of a graphic cell of some table.
  virtual bool16 IsTableCellContent(const UIDRef& item) const = 0;
};

}  // namespace hs
