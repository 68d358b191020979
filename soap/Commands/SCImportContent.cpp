/*
 * Sets up command 258 with four slots, the last one for raw bytes.
 */
#include "soap/Commands/SCImportContent.h"

SCImportContent::SCImportContent(vys__CRequest* request) : SoapCommand(258, request, 4) {}
