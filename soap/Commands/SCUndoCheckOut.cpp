/*
 * Sets up command 68 with seven slots, the last holding the client type.
 */
#include "soap/Commands/SCUndoCheckOut.h"

SCUndoCheckOut::SCUndoCheckOut(vys__CRequest* request) : SoapCommand(68, request, 7) {}
