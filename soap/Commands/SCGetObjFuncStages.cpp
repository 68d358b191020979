/*
 * Sets up command 249 with one slot, for the configuration unit id.
 */
#include "soap/Commands/SCGetObjFuncStages.h"

SCGetObjFuncStages::SCGetObjFuncStages(vys__CRequest* request) : SoapCommand(249, request, 1) {}
