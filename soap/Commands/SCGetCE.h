#pragma once
// Command 7: lists the configuration units.

#include "soap/Commands/SDCE.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the configuration units. Answer: data slot 0, a list of SDCE rows.
*/
class SCGetCE : public SoapCommand
{
 public:
  explicit SCGetCE(vys__CRequest* request = nullptr);

  bool GetCE(int index, SDCE& record) const { return GetResultRow(0, index, record); }
};
