#include "soap/Commands/SCDownloadDocVersion.h"

SCDownloadDocVersion::SCDownloadDocVersion(vys__CRequest* request) : SoapCommand(109, request, 3) {}
