#pragma once
// Command 137: checks a document-styles document in, or undoes its check-out.

#include "soap/Commands/SDCharacterStyleInfo.h"
#include "soap/Commands/SDDocStyle.h"
#include "soap/Commands/SoapCommand.h"

/**
    Checks a document-styles document in, or undoes its check-out: slot 0 one SDDocStyle row, slot 1
    true for an undo, slot 2 keep it checked out, slot 3 one SDCharacterStyleInfo row per style. No
    data is read.
*/
class SCCheckinDocStyles : public SoapCommand
{
 public:
  explicit SCCheckinDocStyles(vys__CRequest* request = nullptr);

  void AddRecordParam0(SDDocStyle& record) { AddRecordParam(0, record); }
  void SetBoolParam1(bool undo) { SetBoolParam(1, undo); }
  void SetBoolParam2(bool keepCheckedOut) { SetBoolParam(2, keepCheckedOut); }
  void AddRecordParam3(SDCharacterStyleInfo& record) { AddRecordParam(3, record); }
};
