/*
 * Sets up command 298 with one slot, a list of binary ids.
 */
#include "soap/Commands/SCVerifyBinaries.h"

SCVerifyBinaries::SCVerifyBinaries(vys__CRequest* request) : SoapCommand(298, request, 1) {}
