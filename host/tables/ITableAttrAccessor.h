#pragma once
// Reading the attributes of a table, its rows, columns and cells.

#include "host/objects/IPMUnknown.h"
#include "host/tables/GridAddress.h"
#include "host/tables/TableIDs.h"

namespace hs {

class AttributeBossList;

// On the table model (0xB612). Each query answers the attribute of the class queried for iid,
// with a reference for the caller, or null when it is absent or lacks iid. An attribute set
// nowhere answers its catalogue default; a class the catalogue does not know is absent unless set.
class ITableAttrAccessor : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITABLEATTRACCESSOR;

  // The cell's attribute in force: set on the cell (every address of a merged cell answers its
  // anchor's), else on its row, else its column, else the table. The override list and the
  // last argument are accepted as the host takes them (null and 1).
  virtual IPMUnknown* QueryCellAttribute(const GridAddress& cell, ClassID attributeClass, PMIID iid,
                                         const AttributeBossList* overrides = nullptr, int32 unused = 1) const = 0;
  virtual IPMUnknown* QueryTableAttribute(ClassID attributeClass, PMIID iid) const = 0;
  virtual IPMUnknown* QueryRowAttribute(int32 row, ClassID attributeClass, PMIID iid) const = 0;
  virtual IPMUnknown* QueryColumnAttribute(int32 col, ClassID attributeClass, PMIID iid) const = 0;
  // The table style: the UID of the named object a fixture set (kInvalidUID when none).
  virtual UID GetTableStyleUID() const = 0;
  virtual void SetTableStyleUID(UID style) = 0;
};

}  // namespace hs
