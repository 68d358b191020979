/*
 * Sets up command 55 with an explicit slot count of 0.
 */
#include "soap/Commands/SCGetPreferences.h"

SCGetPreferences::SCGetPreferences(vys__CRequest* request) : SoapCommand(55, request, 0) {}
