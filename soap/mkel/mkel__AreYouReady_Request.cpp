// Hand-written members of the readiness request.

#include "soap/mkel/KelMiniRequestHandlers.h"
#include "soapH.h"

mkel__Command_Response* mkel__AreYouReady_Request::Execute()
{
  return KelMiniRequestHandlers::GetInstance().Run(*this, soap_new_mkel__AreYouReady_Response(soap));
}
