/*
 * Sets up command 98, whose single slot takes one id, not a list.
 */
#include "soap/Commands/SCDeleteBinaries.h"

SCDeleteBinaries::SCDeleteBinaries(vys__CRequest* request) : SoapCommand(98, request, 1) {}
