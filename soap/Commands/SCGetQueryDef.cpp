/*
 * Sets up command 154 with one slot, though its answer spreads over six.
 */
#include "soap/Commands/SCGetQueryDef.h"

SCGetQueryDef::SCGetQueryDef(vys__CRequest* request) : SoapCommand(154, request, 1) {}
