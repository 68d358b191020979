/*
 * Sets up command 174 without a slot count; rows are read through the base class.
 */
#include "soap/Commands/SCGetDefAuxDataDocuments.h"

SCGetDefAuxDataDocuments::SCGetDefAuxDataDocuments(vys__CRequest* request)
  : SoapCommand(174, request)
{
}
