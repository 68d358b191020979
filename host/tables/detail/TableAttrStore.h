#pragma once
// The stored attributes of a table (host-internal).

#include "host/objects/IPMUnknown.h"
#include "host/tables/GridAddress.h"
#include "host/tables/TableIDs.h"

namespace hs {

class AttributeBossList;

namespace tables {

// On the table model (private IID, persistent): one attribute list per scope. The table's
// attribute interface (0xB612) reads it and the table commands (0xB63B) change it, so either can
// be missing without the other losing the data.
class ITableAttrStore : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLEATTRSTORE;

  // The list of the scope; null when nothing was set there.
  virtual const AttributeBossList* GetCell(const GridAddress& anchor) const = 0;
  virtual const AttributeBossList* GetRow(int32 row) const = 0;
  virtual const AttributeBossList* GetColumn(int32 col) const = 0;
  virtual const AttributeBossList& GetTable() const = 0;
  virtual UID GetTableStyle() const = 0;

  virtual void ApplyToCell(const GridAddress& anchor, const AttributeBossList& list) = 0;
  virtual void ApplyToTable(const AttributeBossList& list) = 0;
  virtual void ApplyToRow(int32 row, const AttributeBossList& list) = 0;
  virtual void ApplyToColumn(int32 col, const AttributeBossList& list) = 0;
  virtual void SetTableStyle(UID style) = 0;
};

}  // namespace tables
}  // namespace hs
