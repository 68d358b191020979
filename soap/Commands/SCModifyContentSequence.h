#pragma once
// Command 60: moves an item to another place in its container's sequence.

#include "soap/Commands/SoapCommand.h"

/**
    Moves an item to another place in its container's sequence: slot 0 its kind, slot 1 its id, slot
    2 the id of the item whose place it takes. Slot 3 is never set.
*/
class SCModifyContentSequence : public SoapCommand
{
 public:
  explicit SCModifyContentSequence(vys__CRequest* request = nullptr);

  void SetIntParam0(int kind) { SetIntParam(0, kind); }
  void SetIntParam1(int itemId) { SetIntParam(1, itemId); }
  void SetIntParam2(int neighbourId) { SetIntParam(2, neighbourId); }
};
