/*
 * Sets up command 69 with three slots: document id, local version and a flag.
 */
#include "soap/Commands/SCGetLastDocument.h"

SCGetLastDocument::SCGetLastDocument(vys__CRequest* request) : SoapCommand(69, request, 3) {}
