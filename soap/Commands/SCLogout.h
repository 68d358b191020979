#pragma once
// Command 59: closes the session on the server.

#include "soap/Commands/SoapCommand.h"

/**
    Its one slot is never set and travels as an empty element. No answer data is read.
*/
class SCLogout : public SoapCommand
{
 public:
  explicit SCLogout(vys__CRequest* request = nullptr);
};
