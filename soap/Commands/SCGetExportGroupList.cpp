/*
 * Sets up command 261 with one boolean slot, filled through SetBoolParam0.
 */
#include "soap/Commands/SCGetExportGroupList.h"

SCGetExportGroupList::SCGetExportGroupList(vys__CRequest* request) : SoapCommand(261, request, 1) {}
