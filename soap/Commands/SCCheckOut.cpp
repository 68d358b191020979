/*
 * Sets up command 48 with nine slots, numbered 0 to 8.
 */
#include "soap/Commands/SCCheckOut.h"

SCCheckOut::SCCheckOut(vys__CRequest* request) : SoapCommand(48, request, 9) {}
