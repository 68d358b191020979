#pragma once
// Command 280: asks the server for the type of an editorial item.

#include "soap/Commands/SoapCommand.h"

/**
    Slot 0 the editorial item's id. Answer: data slot 0 the item's type (GetResultInt0), data slot
    1 a second type value (GetResultInt1).
*/
class SCGetEiType : public SoapCommand
{
 public:
  explicit SCGetEiType(vys__CRequest* request = nullptr);

  void SetIntParam0(int eiId) { SetIntParam(0, eiId); }
};
