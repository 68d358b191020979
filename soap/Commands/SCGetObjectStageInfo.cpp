/*
 * Sets up command 121 with one slot, filled row by row as a list.
 */
#include "soap/Commands/SCGetObjectStageInfo.h"

SCGetObjectStageInfo::SCGetObjectStageInfo(vys__CRequest* request) : SoapCommand(121, request, 1) {}
