/*
 * Sets up command 49 with four slots, the file name first.
 */
#include "soap/Commands/SCDownloadDoc.h"

SCDownloadDoc::SCDownloadDoc(vys__CRequest* request) : SoapCommand(49, request, 4) {}
