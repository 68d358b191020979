/*
 * Sets up command 163 without a slot count; the base class reads its rows.
 */
#include "soap/Commands/SCGetDefAuxDataLibraries.h"

SCGetDefAuxDataLibraries::SCGetDefAuxDataLibraries(vys__CRequest* request)
  : SoapCommand(163, request)
{
}
