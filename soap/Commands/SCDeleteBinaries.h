#pragma once
// Command 98: deletes a binary.

#include "soap/Commands/SoapCommand.h"

/**
    Deletes a binary (its id in slot 0, a single value).
*/
class SCDeleteBinaries : public SoapCommand
{
 public:
  explicit SCDeleteBinaries(vys__CRequest* request = nullptr);

  void SetIntParam0(int binaryId) { SetIntParam(0, binaryId); }
};
