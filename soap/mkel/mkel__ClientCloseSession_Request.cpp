// Hand-written members of the request that closes the client session.

#include "soap/mkel/KelMiniRequestHandlers.h"
#include "soapH.h"

mkel__Command_Response* mkel__ClientCloseSession_Request::Execute()
{
  return KelMiniRequestHandlers::GetInstance().Run(*this, soap_new_mkel__ClientCloseSession_Response(soap));
}
