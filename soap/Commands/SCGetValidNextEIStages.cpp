/*
 * Sets up command 276 with one int slot; the page counterpart is command 275.
 */
#include "soap/Commands/SCGetValidNextEIStages.h"

SCGetValidNextEIStages::SCGetValidNextEIStages(vys__CRequest* request)
  : SoapCommand(276, request, 1)
{
}
