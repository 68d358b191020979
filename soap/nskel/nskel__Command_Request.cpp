// Hand-written members of the request of nskel:Command.

#include "soapH.h"

nskel__Command_Response* nskel__Command_Request::Execute() { return nullptr; }
