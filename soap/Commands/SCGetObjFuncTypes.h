#pragma once
// Command 147: lists the object-function types.

#include "soap/Commands/SDObjFuncType.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the object-function types. Slot 0 is never set. Answer: data slot 0, a list of
    SDObjFuncType rows.
*/
class SCGetObjFuncTypes : public SoapCommand
{
 public:
  explicit SCGetObjFuncTypes(vys__CRequest* request = nullptr);

  bool GetObjFuncType(int index, SDObjFuncType& record) const
  {
    return GetResultRow(0, index, record);
  }
};
