/*
 * Sets up command 289 with one parameter slot, for the user id.
 */
#include "soap/Commands/SCGetAutoloadLibrary.h"

SCGetAutoloadLibrary::SCGetAutoloadLibrary(vys__CRequest* request) : SoapCommand(289, request, 1) {}
