#pragma once
// Command 181: lists the auxiliary-data definitions of adverts of a configuration unit.

#include "soap/Commands/SoapCommand.h"

/**
    Lists the auxiliary-data definitions of adverts of a configuration unit (its id in slot 0).
    Answer: data slot 0, a list of SDDefAuxData rows (GetDefAuxData).
*/
class SCGetDefAuxDataPublicity : public SoapCommand
{
 public:
  explicit SCGetDefAuxDataPublicity(vys__CRequest* request = nullptr);

  void SetIntParam0(int configurationUnitId) { SetIntParam(0, configurationUnitId); }
};
