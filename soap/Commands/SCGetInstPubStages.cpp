/*
 * Sets up command 157 with one slot, for the configuration unit id.
 */
#include "soap/Commands/SCGetInstPubStages.h"

SCGetInstPubStages::SCGetInstPubStages(vys__CRequest* request) : SoapCommand(157, request, 1) {}
