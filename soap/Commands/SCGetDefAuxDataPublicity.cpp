/*
 * Sets up command 181 with one slot, for the configuration unit id.
 */
#include "soap/Commands/SCGetDefAuxDataPublicity.h"

SCGetDefAuxDataPublicity::SCGetDefAuxDataPublicity(vys__CRequest* request)
  : SoapCommand(181, request, 1)
{
}
