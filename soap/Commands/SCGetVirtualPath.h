#pragma once
// Command 188: lists the virtual paths of a configuration unit.

#include "soap/Commands/SDVirtualPath.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the virtual paths of a configuration unit (its id in slot 0). Answer: data slot 0, a list
    of SDVirtualPath rows.
*/
class SCGetVirtualPath : public SoapCommand
{
 public:
  explicit SCGetVirtualPath(vys__CRequest* request = nullptr);

  void SetIntParam0(int configurationUnitId) { SetIntParam(0, configurationUnitId); }
  bool GetVirtualPath(int index, SDVirtualPath& record) const
  {
    return GetResultRow(0, index, record);
  }
};
