/*
 * Sets up command 272 with a single slot for its row list.
 */
#include "soap/Commands/SCPlaceEis.h"

SCPlaceEis::SCPlaceEis(vys__CRequest* request) : SoapCommand(272, request, 1) {}
