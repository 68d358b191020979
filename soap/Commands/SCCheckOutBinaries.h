#pragma once
// Command 78: checks a binary out of the image store and downloads it.

#include "soap/Commands/SoapCommand.h"

/**
    Checks a binary out of the image store and downloads it. Answer: data slot 0, a list of
    SDInfoBinaries rows (GetInfoBinaries) whose field 3 names the downloaded file.
*/
class SCCheckOutBinaries : public SoapCommand
{
 public:
  explicit SCCheckOutBinaries(vys__CRequest* request = nullptr);

  void AddIntParam0(int binaryId) { AddIntParam(0, binaryId); }
  void SetBoolParam1(bool flag) { SetBoolParam(1, flag); }
  void SetIntParam2(int value) { SetIntParam(2, value); }
};
