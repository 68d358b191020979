/*
 * Sets up command 208 with four slots and reads slot 1's list by item.
 */
#include "soap/Commands/SCApplyDocPages.h"

#include "soap/Commands/detail/SlotAccess.h"

SCApplyDocPages::SCApplyDocPages(vys__CRequest* request) : SoapCommand(208, request, 4) {}

int SCApplyDocPages::GetListIntParam1(int n) const
{
  return command_detail::ParamListInt(*this, 1, n);
}
