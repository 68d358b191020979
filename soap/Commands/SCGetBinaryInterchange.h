#pragma once
// Command 99: downloads the interchange file of a binary.

#include "soap/Commands/SoapCommand.h"

/**
    Downloads the interchange file of a binary into the folder of the call's user context. Answer:
    the downloaded file's name (GetDownloadedFileName).
*/
class SCGetBinaryInterchange : public SoapCommand
{
 public:
  explicit SCGetBinaryInterchange(vys__CRequest* request = nullptr);

  void SetIntParam0(int binaryId) { SetIntParam(0, binaryId); }
};
