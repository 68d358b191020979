/*
 * Sets up command 59 with one slot that has no setter.
 */
#include "soap/Commands/SCLogout.h"

SCLogout::SCLogout(vys__CRequest* request) : SoapCommand(59, request, 1) {}
