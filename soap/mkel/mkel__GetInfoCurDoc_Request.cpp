// Hand-written members of the request for the current document's information.

#include "soap/mkel/KelMiniRequestHandlers.h"
#include "soapH.h"

mkel__Command_Response* mkel__GetInfoCurDoc_Request::Execute()
{
  return KelMiniRequestHandlers::GetInstance().Run(*this, soap_new_mkel__GetInfoCurDoc_Response(soap));
}
