/*
 * Sets up command 143, whose single slot collects the object rows.
 */
#include "soap/Commands/SCCheckDeletedObjects.h"

SCCheckDeletedObjects::SCCheckDeletedObjects(vys__CRequest* request)
  : SoapCommand(143, request, 1)
{
}
