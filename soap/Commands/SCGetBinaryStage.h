#pragma once
// Command 297: lists the stages of a binary file type.

#include "soap/Commands/SDBinaryStage.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the stages of a binary file type (its id in slot 0). Answer: data slot 0, a list of
    SDBinaryStage rows.
*/
class SCGetBinaryStage : public SoapCommand
{
 public:
  explicit SCGetBinaryStage(vys__CRequest* request = nullptr);

  void SetIntParam0(int fileTypeId) { SetIntParam(0, fileTypeId); }
  bool GetBinaryStage(int index, SDBinaryStage& record) const
  {
    return GetResultRow(0, index, record);
  }
};
