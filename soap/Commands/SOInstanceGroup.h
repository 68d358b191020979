#pragma once
// Server object of kind 2: an instance group.

#include "soap/Commands/SOBase.h"

/**
    The row of an instance group (kind 2 at 0, id at 1). Fields read by index: 3, 4 int; 5 name; 6
    stage id (InstanceGroup.Stage); 8 wanted initial date, date (InstanceGroup.WIDate); 9 bool
    (InstanceGroup.Template); 11 wanted final date, date (InstanceGroup.WFDate); 12 text; 13 int; 14
    nested server object; 15 copy number (InstanceGroup.CopyNumber); 16 bool: manual numbering
    (InstanceGroup.ManualNumeration); 17 int; 18 document-styles name (InstanceGroup.DocStylesName).
*/
class SOInstanceGroup : public SOBase
{
 public:
  static constexpr int kKind = 2;

  /// Wraps a row without owning it.
  explicit SOInstanceGroup(vys__array* row) : SOBase(row) {}

  /// The server object nested at 14; null when there is none. The result borrows the nested row.
  std::unique_ptr<SOBase> GetNestedObject() const;
};
