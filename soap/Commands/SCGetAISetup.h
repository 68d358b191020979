#pragma once
// Command 316: fetches the settings of the AI image-caption service.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Fetches the settings of the AI image-caption service (slot 0 always carries 1). Answer: data
    slot 0, the settings as narrow text.
*/
class SCGetAISetup : public SoapCommand
{
 public:
  explicit SCGetAISetup(vys__CRequest* request = nullptr);

  void SetIntParam0(int value) { SetIntParam(0, value); }
  std::string GetResultCString0() const { return GetResultCString(0); }
};
