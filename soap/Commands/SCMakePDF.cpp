/*
 * Sets up command 101 with one slot, a list that the engine reads back by index.
 */
#include "soap/Commands/SCMakePDF.h"

SCMakePDF::SCMakePDF(vys__CRequest* request) : SoapCommand(101, request, 1) {}
