/*
 * Sets up command 7 without a slot count; its rows are read through GetCE.
 */
#include "soap/Commands/SCGetCE.h"

SCGetCE::SCGetCE(vys__CRequest* request) : SoapCommand(7, request) {}
