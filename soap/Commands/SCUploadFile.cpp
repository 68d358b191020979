/*
 * Sets up command 277 with one slot, which carries the file.
 */
#include "soap/Commands/SCUploadFile.h"

SCUploadFile::SCUploadFile(vys__CRequest* request) : SoapCommand(277, request, 1) {}
