#pragma once
// Command 296: lists the binary file types of the configuration.

#include "soap/Commands/SDBinaryFileType.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the binary file types of the configuration. Answer: data slot 0, a list of
    SDBinaryFileType rows.
*/
class SCGetBinaryFileType : public SoapCommand
{
 public:
  explicit SCGetBinaryFileType(vys__CRequest* request = nullptr);

  bool GetBinaryFileType(int index, SDBinaryFileType& record) const
  {
    return GetResultRow(0, index, record);
  }
};
