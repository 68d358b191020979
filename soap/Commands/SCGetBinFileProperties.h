#pragma once
// Command 97: asks for the properties of a binary file type.

#include "soap/Commands/SDBinFileProperty.h"
#include "soap/Commands/SoapCommand.h"

/**
    Asks for the properties of a binary file type, as query fields. Answer: data slot 0, a list of
    SDBinFileProperty rows.
*/
class SCGetBinFileProperties : public SoapCommand
{
 public:
  explicit SCGetBinFileProperties(vys__CRequest* request = nullptr);

  void SetIntParam0(int fileTypeId) { SetIntParam(0, fileTypeId); }
  bool GetBinFileProperty(int index, SDBinFileProperty& record) const
  {
    return GetResultRow(0, index, record);
  }
};
