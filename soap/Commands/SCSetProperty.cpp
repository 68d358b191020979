#include "soap/Commands/SCSetProperty.h"

SCSetProperty::SCSetProperty(vys__CRequest* request) : SoapCommand(171, request, 4) {}
