/*
 * Sets up command 89 with one parameter slot, which the class leaves unset.
 */
#include "soap/Commands/SCGetFileTypes.h"

SCGetFileTypes::SCGetFileTypes(vys__CRequest* request) : SoapCommand(89, request, 1) {}
