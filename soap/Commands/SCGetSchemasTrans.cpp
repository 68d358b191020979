/*
 * Sets up command 319 with one slot, a narrow string.
 */
#include "soap/Commands/SCGetSchemasTrans.h"

SCGetSchemasTrans::SCGetSchemasTrans(vys__CRequest* request) : SoapCommand(319, request, 1) {}
