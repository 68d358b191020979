#pragma once
// Command 249: lists the object-function stages of a configuration unit.

#include "soap/Commands/SDObjFuncStage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the object-function stages of a configuration unit (its id in slot 0). Answer: data slot
    0, a list of SDObjFuncStage rows.
*/
class SCGetObjFuncStages : public SoapCommand
{
 public:
  explicit SCGetObjFuncStages(vys__CRequest* request = nullptr);

  void SetIntParam0(int configurationUnitId) { SetIntParam(0, configurationUnitId); }
  bool GetObjFuncStage(int index, SDObjFuncStage& record) const
  {
    return GetResultRow(0, index, record);
  }
};
