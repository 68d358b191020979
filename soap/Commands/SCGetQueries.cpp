/*
 * Sets up command 6 with four slots; slot 2 is a list that grows with each kind added.
 */
#include "soap/Commands/SCGetQueries.h"

SCGetQueries::SCGetQueries(vys__CRequest* request) : SoapCommand(6, request, 4) {}
