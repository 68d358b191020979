#pragma once
// Command 319: fetches the translations of schema names.

#include <string>

#include "soap/Commands/SoapCommand.h"

/**
    Fetches the translations of schema names for a user-interface language (slot 0, its "xx_YY"
    code, as "de_DE"). Answer: data slot 0, a message catalogue as bytes.
*/
class SCGetSchemasTrans : public SoapCommand
{
 public:
  explicit SCGetSchemasTrans(vys__CRequest* request = nullptr);

  void SetCStringParam0(const std::string& languageCode) { SetCStringParam(0, languageCode); }
  /// The catalogue's bytes, borrowed from the response; null and 0 when absent.
  const unsigned char* GetCatalogue(int& length) const { return GetResultBase64(0, length); }
};
