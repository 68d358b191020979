#pragma once
// Command 260: lists the object functions a query may return.

#include "soap/Commands/SDObjFunc.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the object functions a query may return. Answer: data slot 0, a list of SDObjFunc rows.
*/
class SCGetPossibleObjectFunction : public SoapCommand
{
 public:
  explicit SCGetPossibleObjectFunction(vys__CRequest* request = nullptr);

  bool GetObjFunc(int index, SDObjFunc& record) const { return GetResultRow(0, index, record); }
};
