#pragma once
// Command 103: removes an engine's registration from the server.

#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 the engine id. No answer data.
*/
class SCUnregisterEngine : public SoapCommand
{
 public:
  explicit SCUnregisterEngine(vys__CRequest* request = nullptr);

  void SetIntParam0(int engineId) { SetIntParam(0, engineId); }
};
