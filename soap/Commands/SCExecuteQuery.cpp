#include "soap/Commands/SCExecuteQuery.h"

SCExecuteQuery::SCExecuteQuery(vys__CRequest* request) : SoapCommand(267, request, 11) {}
