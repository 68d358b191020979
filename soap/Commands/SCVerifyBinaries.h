#pragma once
// Command 298: asks whether the binaries placed on pages are valid for check-in.

#include "soap/Commands/SoapCommand.h"

/**
    Asks whether the binaries placed on pages are valid for check-in. Answer: data slot 0, true when
    every listed binary has a valid closing stage.
*/
class SCVerifyBinaries : public SoapCommand
{
 public:
  explicit SCVerifyBinaries(vys__CRequest* request = nullptr);

  void AddIntParam0(int binaryId) { AddIntParam(0, binaryId); }
  int GetParamCount0() const { return GetParamCount(0); }
  bool GetResultBool0() const { return GetResultBool(0); }
};
