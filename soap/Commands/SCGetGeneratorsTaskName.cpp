/*
 * Sets up command 251 without a slot count; callers only read rows back.
 */
#include "soap/Commands/SCGetGeneratorsTaskName.h"

SCGetGeneratorsTaskName::SCGetGeneratorsTaskName(vys__CRequest* request)
  : SoapCommand(251, request)
{
}
