/*
 * Sets up command 91 with two integer parameter slots, the binary id first.
 */
#include "soap/Commands/SCGetBinaryInfo.h"

SCGetBinaryInfo::SCGetBinaryInfo(vys__CRequest* request) : SoapCommand(91, request, 2) {}
