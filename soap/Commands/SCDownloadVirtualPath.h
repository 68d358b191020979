#pragma once
// Command 187: downloads the file behind a virtual path.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Downloads the file behind a virtual path into the folder of the call's user context. Answer: the
    downloaded file's name (GetDownloadedFileName).
*/
class SCDownloadVirtualPath : public SoapCommand
{
 public:
  explicit SCDownloadVirtualPath(vys__CRequest* request = nullptr);

  void SetIntParam0(int virtualPathId) { SetIntParam(0, virtualPathId); }
  void SetStringParam1(const std::wstring& fileName) { SetStringParam(1, fileName); }
};
