#pragma once
// Command 149: lists the actions.

#include "soap/Commands/SDAction.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the actions. Answer: data slot 0, a list of SDAction rows.
*/
class SCGetActions : public SoapCommand
{
 public:
  explicit SCGetActions(vys__CRequest* request = nullptr);

  bool GetAction(int index, SDAction& record) const { return GetResultRow(0, index, record); }
};
