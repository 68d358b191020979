/*
 * Sets up command 30 on the given request with one parameter slot.
 */
#include "soap/Commands/SCGetObjectPages.h"

SCGetObjectPages::SCGetObjectPages(vys__CRequest* request) : SoapCommand(30, request, 1) {}
