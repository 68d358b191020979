/*
 * Sets up command 293 with four slots and reads the target page ids by item.
 */
#include "soap/Commands/SCApplyPasteDocBoxes.h"

#include "soap/Commands/detail/SlotAccess.h"

SCApplyPasteDocBoxes::SCApplyPasteDocBoxes(vys__CRequest* request) : SoapCommand(293, request, 4) {}

int SCApplyPasteDocBoxes::GetListIntParam2(int n) const
{
  return command_detail::ParamListInt(*this, 2, n);
}
