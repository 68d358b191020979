#pragma once
// Command 80: imports binaries into the image store.

#include "soap/Commands/SDInfoBinaries.h"
#include "soap/Commands/SoapCommand.h"

/**
    Imports (uploads) binaries into the image store: slot 0 one SDInfoBinaries row per binary, slot
    1 true when an existing binary is updated. Answer: data slot 1, a list of SDInfoBinaries rows
    whose field 0 is the binary's id.
*/
class SCImportBinaries : public SoapCommand
{
 public:
  explicit SCImportBinaries(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDInfoBinaries& record) { AddRecordParam(0, record); }
  void SetBoolParam1(bool update) { SetBoolParam(1, update); }
  int GetResultCount1() const { return GetResultCount(1); }
  /// Row `index` of the list in data slot 1, where this command's answer stands (the reader of
  /// the same name on SoapCommand reads data slot 0).
  bool GetInfoBinaries(int index, SDInfoBinaries& record) const
  {
    return GetResultRow(1, index, record);
  }
};
