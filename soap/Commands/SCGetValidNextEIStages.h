#pragma once
// Command 276: lists the allowed next stages of editorial items of a configuration unit.

#include "soap/Commands/SDValidNextStage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the allowed next stages of editorial items of a configuration unit (its id in slot 0).
    Answer: data slot 0, a list of SDValidNextStage rows.
*/
class SCGetValidNextEIStages : public SoapCommand
{
 public:
  explicit SCGetValidNextEIStages(vys__CRequest* request = nullptr);

  void SetIntParam0(int configurationUnitId) { SetIntParam(0, configurationUnitId); }
  bool GetValidNextStage(int index, SDValidNextStage& record) const
  {
    return GetResultRow(0, index, record);
  }
};
