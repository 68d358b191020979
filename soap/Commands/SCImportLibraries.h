#pragma once
// Command 158: imports libraries into the system.

#include "soap/Commands/SDLibrary.h"
#include "soap/Commands/SoapCommand.h"

/**
    Imports libraries into the system: one SDLibrary row per file in slot 0.
*/
class SCImportLibraries : public SoapCommand
{
 public:
  explicit SCImportLibraries(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDLibrary& record) { AddRecordParam(0, record); }
};
