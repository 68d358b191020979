#include "soap/Commands/SCDownloadPreview.h"

SCDownloadPreview::SCDownloadPreview(vys__CRequest* request) : SoapCommand(213, request, 3) {}
