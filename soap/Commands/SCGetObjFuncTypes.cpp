/*
 * Sets up command 147 with one parameter slot, which the class leaves unset.
 */
#include "soap/Commands/SCGetObjFuncTypes.h"

SCGetObjFuncTypes::SCGetObjFuncTypes(vys__CRequest* request) : SoapCommand(147, request, 1) {}
