/*
 * Sets up command 145 with one slot, for the configuration unit id.
 */
#include "soap/Commands/SCGetCEPageStages.h"

SCGetCEPageStages::SCGetCEPageStages(vys__CRequest* request) : SoapCommand(145, request, 1) {}
