/*
 * Sets up command 188 with one int slot.
 */
#include "soap/Commands/SCGetVirtualPath.h"

SCGetVirtualPath::SCGetVirtualPath(vys__CRequest* request) : SoapCommand(188, request, 1) {}
