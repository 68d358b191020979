// Hand-written members of the base request of mkel:Command.

#include "soapH.h"

mkel__Command_Response* mkel__Command_Request::Execute() { return nullptr; }
