#pragma once
// Command 58: opens a session on the server.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 the client type, 1 the machine id, 2 the user name, 3 the password, 4 the user id, 5 to 7
    the client version as three ints. The password must never be logged. Answer: data slot 0 the
    session id (GetResultInt0), 1 the user id (GetResultInt1), 2 an int, 9 the user name, 10 the
    login name, 11 the auto-save minutes.
*/
class SCLogin : public SoapCommand
{
 public:
  explicit SCLogin(vys__CRequest* request = nullptr);

  void SetIntParam0(int clientType) { SetIntParam(0, clientType); }
  void SetStringParam1(const std::wstring& machineId) { SetStringParam(1, machineId); }
  void SetStringParam2(const std::wstring& userName) { SetStringParam(2, userName); }
  void SetStringParam3(const std::wstring& password) { SetStringParam(3, password); }
  void SetIntParam4(int userId) { SetIntParam(4, userId); }
  void SetIntParam5(int major) { SetIntParam(5, major); }
  void SetIntParam6(int minor) { SetIntParam(6, minor); }
  void SetIntParam7(int build) { SetIntParam(7, build); }
  int GetResultInt2() const { return GetResultInt(2); }
  std::wstring GetUserName() const { return GetResultString(9); }
  std::wstring GetLoginName() const { return GetResultString(10); }
  int GetAutoSaveMinutes() const { return GetResultInt(11); }
};
