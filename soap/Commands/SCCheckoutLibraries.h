#pragma once
// Command 160: checks libraries out and downloads them.

#include "soap/Commands/SDLibrary.h"
#include "soap/Commands/SoapCommand.h"

/**
    Checks libraries out (ids in slot 0; slot 1 read-only) and downloads them. Answer: data slot 0,
    a list of SDLibrary rows whose field 2 names the attached library file.
*/
class SCCheckoutLibraries : public SoapCommand
{
 public:
  explicit SCCheckoutLibraries(vys__CRequest* request = nullptr);

  void AddIntParam0(int libraryId) { AddIntParam(0, libraryId); }
  void SetBoolParam1(bool readOnly) { SetBoolParam(1, readOnly); }
  bool GetLibrary(int index, SDLibrary& record) const { return GetResultRow(0, index, record); }
};
