/*
 * Sets up command 221 with one slot, which collects all the condition rows.
 */
#include "soap/Commands/SCGetEIs.h"

SCGetEIs::SCGetEIs(vys__CRequest* request) : SoapCommand(221, request, 1) {}
