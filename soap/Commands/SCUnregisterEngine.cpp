/*
 * Sets up command 103 with one slot for the engine id.
 */
#include "soap/Commands/SCUnregisterEngine.h"

SCUnregisterEngine::SCUnregisterEngine(vys__CRequest* request) : SoapCommand(103, request, 1) {}
