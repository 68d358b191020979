#pragma once
// Command 89: lists the binary file types.

#include "soap/Commands/SoapCommand.h"

/**
    Lists the binary file types. Slot 0 is never set. Answer: data slot 0, a list of SDInfoBinaries
    rows (GetInfoBinaries) of which fields 10 (file-type id) and 11 (name) are used.
*/
class SCGetFileTypes : public SoapCommand
{
 public:
  explicit SCGetFileTypes(vys__CRequest* request = nullptr);
};
