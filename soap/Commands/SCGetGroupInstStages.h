#pragma once
// Command 206: lists the instance-group stages of a configuration unit.

#include "soap/Commands/SDGroupInstStage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the instance-group stages of a configuration unit (its id in slot 0). Answer: data slot 0,
    a list of SDGroupInstStage rows.
*/
class SCGetGroupInstStages : public SoapCommand
{
 public:
  explicit SCGetGroupInstStages(vys__CRequest* request = nullptr);

  void SetIntParam0(int configurationUnitId) { SetIntParam(0, configurationUnitId); }
  bool GetGroupInstStage(int index, SDGroupInstStage& record) const
  {
    return GetResultRow(0, index, record);
  }
};
