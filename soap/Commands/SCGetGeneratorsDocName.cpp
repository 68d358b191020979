/*
 * Sets up command 252 without a slot count; callers only read rows back.
 */
#include "soap/Commands/SCGetGeneratorsDocName.h"

SCGetGeneratorsDocName::SCGetGeneratorsDocName(vys__CRequest* request)
  : SoapCommand(252, request)
{
}
