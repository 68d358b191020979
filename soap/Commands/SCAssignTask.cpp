/*
 * Sets up command 130 with two slots, task and user.
 */
#include "soap/Commands/SCAssignTask.h"

SCAssignTask::SCAssignTask(vys__CRequest* request) : SoapCommand(130, request, 2) {}
