#pragma once
// Command 77: lists the editorial-item types.

#include "soap/Commands/SDEIType.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the editorial-item types. Answer: one SDEIType row per type in the response data itself
    (count GetFlatCount).
*/
class SCGetEITypes : public SoapCommand
{
 public:
  explicit SCGetEITypes(vys__CRequest* request = nullptr);

  bool GetType(int index, SDEIType& record) const { return GetFlatRow(index, record); }
};
