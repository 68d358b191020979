/*
 * Sets up command 173 with one slot, a list that takes several conditions.
 */
#include "soap/Commands/SCGetTemplates.h"

SCGetTemplates::SCGetTemplates(vys__CRequest* request) : SoapCommand(173, request, 1) {}
