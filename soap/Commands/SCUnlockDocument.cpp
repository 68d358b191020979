/*
 * Sets up command 74 with five slots, though only slot 0 has a setter.
 */
#include "soap/Commands/SCUnlockDocument.h"

SCUnlockDocument::SCUnlockDocument(vys__CRequest* request) : SoapCommand(74, request, 5) {}
