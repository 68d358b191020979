#pragma once
// Command 44: fetches the privileges of a user.

#include "soap/Commands/SDPrivilegeGroup.h"
#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 the user id. Answer: data slot 0 one SDPrivilegeGroup row per configuration unit, data
    slot 1 one SDPrivilegeGroup row per privilege group.
*/
class SCGetUserPrivileges : public SoapCommand
{
 public:
  explicit SCGetUserPrivileges(vys__CRequest* request = nullptr);

  void SetIntParam0(int userId) { SetIntParam(0, userId); }
  int GetConfigUnitGroupCount() const { return GetResultCount(0); }
  bool GetConfigUnitGroup(int index, SDPrivilegeGroup& record) const
  {
    return GetResultRow(0, index, record);
  }
  int GetPrivilegeGroupCount() const { return GetResultCount(1); }
  bool GetPrivilegeGroup(int index, SDPrivilegeGroup& record) const
  {
    return GetResultRow(1, index, record);
  }
};
