#pragma once
// Command 121: asks for workflow stage information of pages and editorial items.

#include "soap/Commands/SDObjectStageInfo.h"
#include "soap/Commands/SoapCommand.h"

/**
    Asks for workflow stage information of pages and editorial items (SDObjectStageInfo rows in slot
    0). Answer: data slot 0, a list of SDObjectStageInfo rows.
*/
class SCGetObjectStageInfo : public SoapCommand
{
 public:
  explicit SCGetObjectStageInfo(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDObjectStageInfo& record) { AddRecordParam(0, record); }
  bool GetStageInfo(int index, SDObjectStageInfo& record) const
  {
    return GetResultRow(0, index, record);
  }
};
