#pragma once
// Command 55: reads the signed-in user's preferences from the server.

#include "soap/Commands/SoapCommand.h"

/**
    Has no parameters: the request carries an empty parameter list. Answer: data elements 0 to 36,
    the user's preferences (bools, ints and texts), read by element index.
*/
class SCGetPreferences : public SoapCommand
{
 public:
  explicit SCGetPreferences(vys__CRequest* request = nullptr);

  using SoapCommand::GetResultBool;
  using SoapCommand::GetResultInt;
  using SoapCommand::GetResultString;
};
