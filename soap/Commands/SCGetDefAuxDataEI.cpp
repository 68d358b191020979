/*
 * Sets up command 222 without a slot count; the base class reads its rows.
 */
#include "soap/Commands/SCGetDefAuxDataEI.h"

SCGetDefAuxDataEI::SCGetDefAuxDataEI(vys__CRequest* request) : SoapCommand(222, request) {}
