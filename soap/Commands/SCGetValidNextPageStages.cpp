/*
 * Sets up command 275 with one int slot; the editorial-item counterpart is command 276.
 */
#include "soap/Commands/SCGetValidNextPageStages.h"

SCGetValidNextPageStages::SCGetValidNextPageStages(vys__CRequest* request)
  : SoapCommand(275, request, 1)
{
}
