#pragma once
// Command 163: lists the auxiliary-data definitions of libraries.

#include "soap/Commands/SoapCommand.h"

/**
    Lists the auxiliary-data definitions of libraries. Answer: data slot 0, a list of SDDefAuxData
    rows (GetDefAuxData).
*/
class SCGetDefAuxDataLibraries : public SoapCommand
{
 public:
  explicit SCGetDefAuxDataLibraries(vys__CRequest* request = nullptr);
};
