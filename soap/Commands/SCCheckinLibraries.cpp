/*
 * Sets up command 161 with three slots, rows first, then two flags.
 */
#include "soap/Commands/SCCheckinLibraries.h"

SCCheckinLibraries::SCCheckinLibraries(vys__CRequest* request) : SoapCommand(161, request, 3) {}
