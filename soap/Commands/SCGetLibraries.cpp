/*
 * Sets up command 159 with one slot, to which condition rows are appended.
 */
#include "soap/Commands/SCGetLibraries.h"

SCGetLibraries::SCGetLibraries(vys__CRequest* request) : SoapCommand(159, request, 1) {}
