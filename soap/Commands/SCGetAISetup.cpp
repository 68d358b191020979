/*
 * Sets up command 316 with one parameter slot, filled through SetIntParam0.
 */
#include "soap/Commands/SCGetAISetup.h"

SCGetAISetup::SCGetAISetup(vys__CRequest* request) : SoapCommand(316, request, 1) {}
