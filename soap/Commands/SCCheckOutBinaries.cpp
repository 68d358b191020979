/*
 * Sets up command 78 with three slots, the first a list.
 */
#include "soap/Commands/SCCheckOutBinaries.h"

SCCheckOutBinaries::SCCheckOutBinaries(vys__CRequest* request) : SoapCommand(78, request, 3) {}
