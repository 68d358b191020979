/*
 * Sets up command 214 with two int slots, object id before kind.
 */
#include "soap/Commands/SCGetObjectVersion.h"

SCGetObjectVersion::SCGetObjectVersion(vys__CRequest* request) : SoapCommand(214, request, 2) {}
