#pragma once
// Command 27: exports an editorial item through an export group.

#include <string>

#include "soap/Commands/SDExportParam.h"
#include "soap/Commands/SoapCommand.h"

/**
    Exports an editorial item through an export group. Slots 3 and 4 are never set. Answer: data
    slot 0, a list of SDExportParam rows: the export's parameters (0 name, 2 value).
*/
class SCExportGroup : public SoapCommand
{
 public:
  explicit SCExportGroup(vys__CRequest* request = nullptr);

  void SetIntParam0(int exportGroupId) { SetIntParam(0, exportGroupId); }
  void SetIntParam1(int kind) { SetIntParam(1, kind); }
  void SetIntParam2(int editorialItemId) { SetIntParam(2, editorialItemId); }
  bool GetExportParam(int index, SDExportParam& record) const
  {
    return GetResultRow(0, index, record);
  }
  /// The first parameter row whose name (field 0) equals `name` exactly, case included; false
  /// when none does or there is no answer.
  bool FindParam(const std::wstring& name, SDExportParam& param) const;
};
