#pragma once
// The link from the content of a graphic cell to its table.

#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"
#include "host/tables/GridAddress.h"
#include "host/tables/TableIDs.h"

namespace hs {

// On the content of a graphic cell (class 0x10468, 0xCA38, persistent): the object whose only
// child is the cell's frame. The table frame it links to answers the hierarchy: its parent is
// the text frame showing the table's anchor, whose parent is the graphic frame holding the table.
// So from a cell's frame: its parent, this link, and two steps up give the frame that holds the
// table.
class ITableCellLink : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLECELLLINK;

  // The table frame (0xB651) of the cell's table; a null UIDRef once the table is gone.
  virtual UIDRef GetTableFrameRef() const = 0;
  // The table model, and the address of the cell.
  virtual UIDRef GetTableModelRef() const = 0;
  virtual GridAddress GetCellAddress() const = 0;

  // Host: links the content to its table's model and cell.
  virtual void SetCell(UID tableModel, const GridAddress& cell) = 0;
};

}  // namespace hs
