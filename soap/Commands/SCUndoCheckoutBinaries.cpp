/*
 * Sets up command 79 with one slot, a list of ids.
 */
#include "soap/Commands/SCUndoCheckoutBinaries.h"

SCUndoCheckoutBinaries::SCUndoCheckoutBinaries(vys__CRequest* request)
  : SoapCommand(79, request, 1)
{
}
