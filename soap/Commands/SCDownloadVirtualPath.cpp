/*
 * Sets up command 187 with two slots, path id and file name.
 */
#include "soap/Commands/SCDownloadVirtualPath.h"

SCDownloadVirtualPath::SCDownloadVirtualPath(vys__CRequest* request)
  : SoapCommand(187, request, 2)
{
}
