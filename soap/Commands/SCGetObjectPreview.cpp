/*
 * Sets up command 127 with one parameter slot for the file name.
 */
#include "soap/Commands/SCGetObjectPreview.h"

SCGetObjectPreview::SCGetObjectPreview(vys__CRequest* request) : SoapCommand(127, request, 1) {}
