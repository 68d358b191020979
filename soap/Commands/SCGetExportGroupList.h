#pragma once
// Command 261: lists the export groups.

#include "soap/Commands/SDExportGroup.h"
#include "soap/Commands/SoapCommand.h"

/**
    Lists the export groups. Slot 0 always carries true. Answer: data slot 0, a list of
    SDExportGroup rows.
*/
class SCGetExportGroupList : public SoapCommand
{
 public:
  explicit SCGetExportGroupList(vys__CRequest* request = nullptr);

  void SetBoolParam0(bool value) { SetBoolParam(0, value); }
  bool GetExportGroup(int index, SDExportGroup& record) const
  {
    return GetResultRow(0, index, record);
  }
};
