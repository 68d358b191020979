/*
 * Sets up command 83, whose single slot takes the binary's row.
 */
#include "soap/Commands/SCDownloadBinThumbnails.h"

SCDownloadBinThumbnails::SCDownloadBinThumbnails(vys__CRequest* request)
  : SoapCommand(83, request, 1)
{
}
