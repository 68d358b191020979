/*
 * Sets up command 75 with 16 slots, numbered 0 to 15.
 */
#include "soap/Commands/SCCreateEI.h"

SCCreateEI::SCCreateEI(vys__CRequest* request) : SoapCommand(75, request, 16) {}
