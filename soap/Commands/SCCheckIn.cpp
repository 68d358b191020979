/*
 * Sets up command 50 with 19 slots, numbered 0 to 18.
 */
#include "soap/Commands/SCCheckIn.h"

SCCheckIn::SCCheckIn(vys__CRequest* request) : SoapCommand(50, request, 19) {}
