/*
 * Sets up command 149 without a slot count, as it takes no parameters.
 */
#include "soap/Commands/SCGetActions.h"

SCGetActions::SCGetActions(vys__CRequest* request) : SoapCommand(149, request) {}
