#pragma once
// The grid of a table.

#include "host/objects/IPMUnknown.h"
#include "host/tables/GridAddress.h"
#include "host/tables/TableIDs.h"

#include <vector>

namespace hs {

// On the table model (0xB606), persistent. A cell is the area its anchor (top-left) address
// spans; merged cells span several addresses. Each cell has a grid id, fixed when it is made.
class ITableModel : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLEMODEL;

  virtual int32 GetTotalRows() const = 0;
  virtual int32 GetTotalCols() const = 0;
  virtual int32 GetHeaderRows() const = 0;
  virtual int32 GetFooterRows() const = 0;
  // The cells' anchors, first to last (row by row).
  virtual std::vector<GridAddress> GetCells() const = 0;
  virtual bool16 IsValidGridAddress(const GridAddress& address) const = 0;
  // The area of the cell covering the address (empty for an invalid address).
  virtual GridArea GetCellArea(const GridAddress& address) const = 0;
  // The grid id of the cell covering the address; 0 for an invalid address.
  virtual int32 GetGridID(const GridAddress& address) const = 0;
  // Slot 70: the kind of the cell covering the address: kTextCellContentBoss or
  // kGraphicCellContentBoss.
  virtual ClassID GetCellContentType(const GridAddress& address) const = 0;
  // The frame of a graphic cell (0xB677); kInvalidUID for a text cell.
  virtual UID GetGraphicCellFrame(const GridAddress& address) const = 0;
  // The table frame anchored in the story, and the story.
  virtual UID GetTableFrameUID() const = 0;
  virtual UID GetStoryUID() const = 0;

  // Host steps (the table commands and utilities use them).
  struct Cell {
    GridArea area;
    int32 gridID = 0;
    ClassID kind;
    UID frame = kInvalidUID;
  };
  virtual void Setup(int32 rows, int32 cols, int32 headerRows, int32 footerRows, UID tableFrame, UID story,
                     const std::vector<Cell>& cells) = 0;
  virtual const std::vector<Cell>& GetCellRecords() const = 0;
  virtual void SetCellRecords(const std::vector<Cell>& cells) = 0;
};

}  // namespace hs
