#pragma once
// Where a table and its cells lie.

#include "host/base/PMRect.h"
#include "host/base/UIDRef.h"
#include "host/geometry/PMMatrix.h"
#include "host/objects/IPMUnknown.h"
#include "host/tables/GridAddress.h"
#include "host/tables/TableIDs.h"

namespace hs {

// On the table model (0xB61E); the row height and column width are persistent. Until text is
// composed every row has the row height and every column the column width the table was made
// with, and every table of a story lies at the top-left corner of the frame that holds it (the
// graphic frame of the story's first text frame, which shows all its text).
class ITableGeometry : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLEGEOMETRY;

  // The bounds of the cell covering the address (a merged cell's whole area) in the table's own
  // coordinates, whose origin is the table's top-left corner; empty for an invalid address.
  virtual PMRect GetCellBounds(const GridAddress& cell) const = 0;
  // The table's bounds in its own coordinates.
  virtual PMRect GetTableBounds() const = 0;
  // From the table's coordinates to the inner coordinates of the frame holding it; identity
  // without one.
  virtual PMMatrix GetTableTransform() const = 0;
  // The graphic frame holding the table; a null UIDRef when its story has no frame.
  virtual UIDRef GetHolderFrame() const = 0;

  // Host: the sizes the table was made with.
  virtual PMReal GetRowHeight() const = 0;
  virtual PMReal GetColumnWidth() const = 0;
  virtual void SetSizes(PMReal rowHeight, PMReal columnWidth) = 0;
};

}  // namespace hs
