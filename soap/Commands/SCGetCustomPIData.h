#pragma once
// Command 278: lists the custom processing-instruction definitions.

#include "soap/Commands/SDCustomPIData.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the custom processing-instruction definitions. Answer: data slot 0, a list of
    SDCustomPIData rows.
*/
class SCGetCustomPIData : public SoapCommand
{
 public:
  explicit SCGetCustomPIData(vys__CRequest* request = nullptr);

  bool GetCustomPIData(int index, SDCustomPIData& record) const
  {
    return GetResultRow(0, index, record);
  }
};
