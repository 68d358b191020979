#pragma once
// Command 251: lists the task-name generators.

#include "soap/Commands/SDGeneratorTaskName.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the task-name generators. Answer: data slot 0, a list of SDGeneratorTaskName rows.
*/
class SCGetGeneratorsTaskName : public SoapCommand
{
 public:
  explicit SCGetGeneratorsTaskName(vys__CRequest* request = nullptr);

  bool GetGeneratorTaskName(int index, SDGeneratorTaskName& record) const
  {
    return GetResultRow(0, index, record);
  }
};
