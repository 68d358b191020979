/*
 * Sets up command 113 with two slots, an id and a switch.
 */
#include "soap/Commands/SCGetPresets.h"

SCGetPresets::SCGetPresets(vys__CRequest* request) : SoapCommand(113, request, 2) {}
