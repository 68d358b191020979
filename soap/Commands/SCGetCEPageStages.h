#pragma once
// Command 145: lists the page stages of a configuration unit.

#include "soap/Commands/SDCEPageStage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the page stages of a configuration unit (its id in slot 0). Answer: data slot 0, a list of
    SDCEPageStage rows; data slot 1, the unit's final page stage id.
*/
class SCGetCEPageStages : public SoapCommand
{
 public:
  explicit SCGetCEPageStages(vys__CRequest* request = nullptr);

  void SetIntParam0(int configurationUnitId) { SetIntParam(0, configurationUnitId); }
  bool GetCEPageStage(int index, SDCEPageStage& record) const
  {
    return GetResultRow(0, index, record);
  }
};
