/*
 * Sets up command 286 with one slot, for the document id.
 */
#include "soap/Commands/SCGetDocumentInfo.h"

SCGetDocumentInfo::SCGetDocumentInfo(vys__CRequest* request) : SoapCommand(286, request, 1) {}
