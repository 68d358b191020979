/*
 * Sets up command 60 with four slots, though the setters stop at slot 2.
 */
#include "soap/Commands/SCModifyContentSequence.h"

SCModifyContentSequence::SCModifyContentSequence(vys__CRequest* request)
  : SoapCommand(60, request, 4)
{
}
