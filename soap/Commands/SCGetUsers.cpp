/*
 * Sets up command 32, which takes no input, so no slot count is passed.
 */
#include "soap/Commands/SCGetUsers.h"

SCGetUsers::SCGetUsers(vys__CRequest* request) : SoapCommand(32, request) {}
