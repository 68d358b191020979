/*
 * Sets up command 206 with one slot, for the configuration unit id.
 */
#include "soap/Commands/SCGetGroupInstStages.h"

SCGetGroupInstStages::SCGetGroupInstStages(vys__CRequest* request) : SoapCommand(206, request, 1) {}
