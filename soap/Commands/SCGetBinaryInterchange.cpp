/*
 * Sets up command 99 with one parameter slot, for the binary id.
 */
#include "soap/Commands/SCGetBinaryInterchange.h"

SCGetBinaryInterchange::SCGetBinaryInterchange(vys__CRequest* request)
  : SoapCommand(99, request, 1)
{
}
