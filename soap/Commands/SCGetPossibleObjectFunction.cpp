/*
 * Sets up command 260, which takes no input, so no slot count is passed.
 */
#include "soap/Commands/SCGetPossibleObjectFunction.h"

SCGetPossibleObjectFunction::SCGetPossibleObjectFunction(vys__CRequest* request)
  : SoapCommand(260, request)
{
}
