#pragma once
// Command 168: lists the editorial-item stages of a configuration unit.

#include "soap/Commands/SDEiStage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the editorial-item stages of a configuration unit (its id in slot 0). Answer: data slot 0,
    a list of SDEiStage rows.
*/
class SCGetEiStages : public SoapCommand
{
 public:
  explicit SCGetEiStages(vys__CRequest* request = nullptr);

  void SetIntParam0(int configurationUnitId) { SetIntParam(0, configurationUnitId); }
  bool GetEiStage(int index, SDEiStage& record) const { return GetResultRow(0, index, record); }
};
