/*
 * Sets up command 250 without a slot count, as it takes no parameters.
 */
#include "soap/Commands/SCGetObjFuncClass.h"

SCGetObjFuncClass::SCGetObjFuncClass(vys__CRequest* request) : SoapCommand(250, request) {}
