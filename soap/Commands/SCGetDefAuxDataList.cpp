/*
 * Sets up command 155 with one slot, which selects the list to read.
 */
#include "soap/Commands/SCGetDefAuxDataList.h"

SCGetDefAuxDataList::SCGetDefAuxDataList(vys__CRequest* request) : SoapCommand(155, request, 1) {}
