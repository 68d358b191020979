/*
 * Sets up command 280 with one slot, for the editorial item's id.
 */
#include "soap/Commands/SCGetEiType.h"

SCGetEiType::SCGetEiType(vys__CRequest* request) : SoapCommand(280, request, 1) {}
