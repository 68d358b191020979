/*
 * Sets up command 57 with four slots; the setters here fill 0 to 2.
 */
#include "soap/Commands/SCDeleteObjects.h"

SCDeleteObjects::SCDeleteObjects(vys__CRequest* request) : SoapCommand(57, request, 4) {}
