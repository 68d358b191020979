/*
 * Sets up command 97 with one parameter slot, for the file-type id.
 */
#include "soap/Commands/SCGetBinFileProperties.h"

SCGetBinFileProperties::SCGetBinFileProperties(vys__CRequest* request)
  : SoapCommand(97, request, 1)
{
}
