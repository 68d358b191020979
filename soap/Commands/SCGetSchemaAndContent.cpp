/*
 * Sets up command 112 with two int slots, id before type.
 */
#include "soap/Commands/SCGetSchemaAndContent.h"

SCGetSchemaAndContent::SCGetSchemaAndContent(vys__CRequest* request) : SoapCommand(112, request, 2) {}
