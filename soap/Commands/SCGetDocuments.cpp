#include "soap/Commands/SCGetDocuments.h"

SCGetDocuments::SCGetDocuments(vys__CRequest* request) : SoapCommand(172, request, 9) {}
