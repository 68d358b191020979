/*
 * Sets up command 80 with two slots; rows go out in slot 0 but come back in data slot 1.
 */
#include "soap/Commands/SCImportBinaries.h"

SCImportBinaries::SCImportBinaries(vys__CRequest* request) : SoapCommand(80, request, 2) {}
