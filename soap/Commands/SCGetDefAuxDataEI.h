#pragma once
// Command 222: lists the auxiliary-data definitions of editorial items.

#include "soap/Commands/SoapCommand.h"

/**
    Lists the auxiliary-data definitions of editorial items. Answer: data slot 0, a list of
    SDDefAuxData rows (GetDefAuxData).
*/
class SCGetDefAuxDataEI : public SoapCommand
{
 public:
  explicit SCGetDefAuxDataEI(vys__CRequest* request = nullptr);
};
