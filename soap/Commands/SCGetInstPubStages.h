#pragma once
// Command 157: lists the publication-instance stages of a configuration unit.

#include "soap/Commands/SDInstPubStage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the publication-instance stages of a configuration unit (its id in slot 0). Answer: data
    slot 0, a list of SDInstPubStage rows.
*/
class SCGetInstPubStages : public SoapCommand
{
 public:
  explicit SCGetInstPubStages(vys__CRequest* request = nullptr);

  void SetIntParam0(int configurationUnitId) { SetIntParam(0, configurationUnitId); }
  bool GetInstPubStage(int index, SDInstPubStage& record) const
  {
    return GetResultRow(0, index, record);
  }
};
