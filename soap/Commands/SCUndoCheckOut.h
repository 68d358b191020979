#pragma once
// Command 68: undoes the check-out of editorial items.

#include "soap/Commands/SoapCommand.h"

/**
    Undoes the check-out of editorial items. Slot 3 always carries 1; slots 1 and 2 are never set.
    No data is read.
*/
class SCUndoCheckOut : public SoapCommand
{
 public:
  explicit SCUndoCheckOut(vys__CRequest* request = nullptr);

  void AddIntParam0(int editorialItemId) { AddIntParam(0, editorialItemId); }
  void SetIntParam3(int value) { SetIntParam(3, value); }
  void SetBoolParam4(bool contentCheckedOut) { SetBoolParam(4, contentCheckedOut); }
  void SetBoolParam5(bool layoutCheckedOut) { SetBoolParam(5, layoutCheckedOut); }
  void SetIntParam6(int clientType) { SetIntParam(6, clientType); }
};
