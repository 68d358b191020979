#pragma once
// Command 161: checks a library in, or undoes its check-out.

#include "soap/Commands/SDLibrary.h"
#include "soap/Commands/SoapCommand.h"

/**
    Checks a library in, or undoes its check-out: slot 0 SDLibrary rows, slot 1 true for an undo,
    slot 2 keep it checked out. No data is read.
*/
class SCCheckinLibraries : public SoapCommand
{
 public:
  explicit SCCheckinLibraries(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDLibrary& record) { AddRecordParam(0, record); }
  void SetBoolParam1(bool undo) { SetBoolParam(1, undo); }
  void SetBoolParam2(bool keepCheckedOut) { SetBoolParam(2, keepCheckedOut); }
};
