/*
 * Sets up command 102 with five slots, of which 0 to 2 have setters.
 */
#include "soap/Commands/SCRegisterEngine.h"

SCRegisterEngine::SCRegisterEngine(vys__CRequest* request) : SoapCommand(102, request, 5) {}
