#pragma once
// Command 102: registers an engine with the server.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 the engine kind (0 a listening engine, 1 a client engine), slot 1 the engine's host,
    slot 2 its port; slots 3 and 4 are never set. Answer: data slot 0 the engine id
    (GetResultInt0).
*/
class SCRegisterEngine : public SoapCommand
{
 public:
  explicit SCRegisterEngine(vys__CRequest* request = nullptr);

  void SetIntParam0(int kind) { SetIntParam(0, kind); }
  void SetStringParam1(const std::wstring& host) { SetStringParam(1, host); }
  void SetIntParam2(int port) { SetIntParam(2, port); }
};
