/*
 * Sets up command 202 with eight slots and reads the id list and order-rule switch through the
 * slot helpers.
 */
#include "soap/Commands/SCCreateDocPages.h"

#include "soap/Commands/detail/SlotAccess.h"

SCCreateDocPages::SCCreateDocPages(vys__CRequest* request) : SoapCommand(202, request, 8) {}

int SCCreateDocPages::GetListIntParam2(int n) const
{
  return command_detail::ParamListInt(*this, 2, n);
}

bool SCCreateDocPages::GetBoolParam7() const
{
  return command_detail::ParamBool(*this, 7);
}
