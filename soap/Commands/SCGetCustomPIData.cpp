/*
 * Sets up command 278 without a slot count, as the request carries no filter.
 */
#include "soap/Commands/SCGetCustomPIData.h"

SCGetCustomPIData::SCGetCustomPIData(vys__CRequest* request) : SoapCommand(278, request) {}
