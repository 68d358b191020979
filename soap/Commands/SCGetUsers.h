#pragma once
// Command 32: lists the users.

#include "soap/Commands/SOUser.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the users. Answer: one SOUser row per entry in the response data itself (count
    GetFlatCount).
*/
class SCGetUsers : public SoapCommand
{
 public:
  explicit SCGetUsers(vys__CRequest* request = nullptr);

  bool GetUser(int index, SOUser& record) const { return GetFlatRow(index, record); }
};
