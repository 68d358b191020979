/*
 * Sets up command 158 with one slot, a list of files.
 */
#include "soap/Commands/SCImportLibraries.h"

SCImportLibraries::SCImportLibraries(vys__CRequest* request) : SoapCommand(158, request, 1) {}
