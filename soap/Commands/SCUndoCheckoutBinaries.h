#pragma once
// Command 79: undoes the check-out of a binary.

#include "soap/Commands/SoapCommand.h"

/**
    Undoes the check-out of a binary (a list with its id in slot 0).
*/
class SCUndoCheckoutBinaries : public SoapCommand
{
 public:
  explicit SCUndoCheckoutBinaries(vys__CRequest* request = nullptr);

  void AddIntParam0(int binaryId) { AddIntParam(0, binaryId); }
};
