#pragma once
// Command 275: lists the allowed next stages of pages of a configuration unit.

#include "soap/Commands/SDValidNextStage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the allowed next stages of pages of a configuration unit (its id in slot 0). Answer: data
    slot 0, a list of SDValidNextStage rows.
*/
class SCGetValidNextPageStages : public SoapCommand
{
 public:
  explicit SCGetValidNextPageStages(vys__CRequest* request = nullptr);

  void SetIntParam0(int configurationUnitId) { SetIntParam(0, configurationUnitId); }
  bool GetValidNextStage(int index, SDValidNextStage& record) const
  {
    return GetResultRow(0, index, record);
  }
};
