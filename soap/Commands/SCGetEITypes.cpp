/*
 * Sets up command 77 without a slot count; each response item is one type row.
 */
#include "soap/Commands/SCGetEITypes.h"

SCGetEITypes::SCGetEITypes(vys__CRequest* request) : SoapCommand(77, request) {}
