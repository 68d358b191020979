/*
 * Sets up command 31 without a slot count; rows lie directly in the response data.
 */
#include "soap/Commands/SCGetDepartments.h"

SCGetDepartments::SCGetDepartments(vys__CRequest* request) : SoapCommand(31, request) {}
