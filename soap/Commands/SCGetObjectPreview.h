#pragma once
// Command 127: downloads a preview file by name.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Downloads a preview file by name into the folder of the call's user context; no data is read.
*/
class SCGetObjectPreview : public SoapCommand
{
 public:
  explicit SCGetObjectPreview(vys__CRequest* request = nullptr);

  void SetStringParam0(const std::wstring& previewFileName) { SetStringParam(0, previewFileName); }
};
