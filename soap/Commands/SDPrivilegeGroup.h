#pragma once
// Record SDPrivilegeGroup: the privileges a user holds in one configuration unit or group.

#include "soap/Commands/SoapData.h"

class SDPrivilege;

/**
    One privilege set of the user-privileges answer: 1 the id of the configuration unit or privilege
    group; 2 list of SDPrivilege rows. The other elements are not read.
*/
class SDPrivilegeGroup : public SoapData
{
 public:
  static constexpr int kFieldCount = 6;

  /// A new row of kFieldCount null fields in `context`, or on the heap (owned) without one.
  explicit SDPrivilegeGroup(struct soap* context = nullptr) : SoapData(kFieldCount, context) {}
  /// Wraps a row of an answer, without owning it.
  explicit SDPrivilegeGroup(vys__array* row) : SoapData(row) {}

  int GetGroupId() const { return GetInt(1); }
  /// Number of privileges; 0 when element 2 holds no list.
  int GetPrivilegeCount() const { return GetListCount(2); }
  /// Privilege i: `out` shares a row of a context, owns a copy of a heap row. False, `out`
  /// unchanged, when the list or the row is missing.
  bool GetPrivilege(int i, SDPrivilege& out) const;
};
