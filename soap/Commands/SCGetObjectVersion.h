#pragma once
// Command 214: asks for the current version number of an object.

#include "soap/Commands/SoapCommand.h"

/**
    Asks for the current version number of an object. Answer: data slot 0, the version.
*/
class SCGetObjectVersion : public SoapCommand
{
 public:
  explicit SCGetObjectVersion(vys__CRequest* request = nullptr);

  void SetIntParam0(int objectId) { SetIntParam(0, objectId); }
  void SetIntParam1(int kind) { SetIntParam(1, kind); }
};
