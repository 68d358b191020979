/*
 * Sets up command 253 with five slots, the first and last being lists.
 */
#include "soap/Commands/SCUndoGetDocuments.h"

SCUndoGetDocuments::SCUndoGetDocuments(vys__CRequest* request) : SoapCommand(253, request, 5) {}
