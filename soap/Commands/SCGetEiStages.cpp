/*
 * Sets up command 168 with one slot, for the configuration unit id.
 */
#include "soap/Commands/SCGetEiStages.h"

SCGetEiStages::SCGetEiStages(vys__CRequest* request) : SoapCommand(168, request, 1) {}
