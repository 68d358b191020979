#pragma once
// Command 250: lists the object-function classes.

#include "soap/Commands/SDObjFuncClass.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the object-function classes. Answer: data slot 0, a list of SDObjFuncClass rows.
*/
class SCGetObjFuncClass : public SoapCommand
{
 public:
  explicit SCGetObjFuncClass(vys__CRequest* request = nullptr);

  bool GetObjFuncClass(int index, SDObjFuncClass& record) const
  {
    return GetResultRow(0, index, record);
  }
};
