#pragma once
// Command 75: creates an editorial item from selected frames.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Creates an editorial item from selected frames. Slots 11 to 13 always carry true; slots 0, 5
    and 6 are never set. Answer: data slot 0 the new item's id, data slot 2 its type, data slot 3
    its extra id. The type sent in slot 8 can be read back after the call.
*/
class SCCreateEI : public SoapCommand
{
 public:
  explicit SCCreateEI(vys__CRequest* request = nullptr);

  void SetStringParam1(const std::wstring& name) { SetStringParam(1, name); }
  void SetIntParam2(int userId) { SetIntParam(2, userId); }
  void SetIntParam3(int schemaId) { SetIntParam(3, schemaId); }
  void SetIntParam4(int pubInstanceId) { SetIntParam(4, pubInstanceId); }
  void SetIntParam7(int pageId) { SetIntParam(7, pageId); }
  void SetIntParam8(int type) { SetIntParam(8, type); }
  void SetIntParam9(int sourceEiId) { SetIntParam(9, sourceEiId); }
  void SetBoolParam10(bool isTemplate) { SetBoolParam(10, isTemplate); }
  void SetBoolParam11(bool value) { SetBoolParam(11, value); }
  void SetBoolParam12(bool value) { SetBoolParam(12, value); }
  void SetBoolParam13(bool value) { SetBoolParam(13, value); }
  void SetIntParam14(int clientType) { SetIntParam(14, clientType); }
  void SetIntParam15(int value) { SetIntParam(15, value); }
  /// The int the command itself carries in slot 8.
  int GetSentType() const { return GetIntParam(8); }
  int GetResultInt2() const { return GetResultInt(2); }
  int GetResultInt3() const { return GetResultInt(3); }
};
