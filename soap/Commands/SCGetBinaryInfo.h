#pragma once
// Command 91: asks for information on one binary.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Asks for information on one binary. Answer: data slot 0 the id of the user who has it checked
    out, 2 its name, 3 the editable file's name, 4 the exchange file's name, 5 the file-type id, 6
    whether the editable file is the exchange file, 7 the stage id.
*/
class SCGetBinaryInfo : public SoapCommand
{
 public:
  explicit SCGetBinaryInfo(vys__CRequest* request = nullptr);

  void SetIntParam0(int binaryId) { SetIntParam(0, binaryId); }
  void SetIntParam1(int value) { SetIntParam(1, value); }
  std::wstring GetResultString2() const { return GetResultString(2); }
  std::wstring GetResultString3() const { return GetResultString(3); }
  std::wstring GetResultString4() const { return GetResultString(4); }
  int GetResultInt5() const { return GetResultInt(5); }
  bool GetResultBool6() const { return GetResultBool(6); }
  int GetResultInt7() const { return GetResultInt(7); }
};
