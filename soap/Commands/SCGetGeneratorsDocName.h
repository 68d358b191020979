#pragma once
// Command 252: lists the document-name generators.

#include "soap/Commands/SDGeneratorDocName.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the document-name generators. Answer: data slot 0, a list of SDGeneratorDocName rows.
*/
class SCGetGeneratorsDocName : public SoapCommand
{
 public:
  explicit SCGetGeneratorsDocName(vys__CRequest* request = nullptr);

  bool GetGeneratorDocName(int index, SDGeneratorDocName& record) const
  {
    return GetResultRow(0, index, record);
  }
};
