// Hand-written members of the document-styles check-out request.

#include "soap/detail/ProtocolLists.h"
#include "soap/mkel/KelMiniRequestHandlers.h"

// Gives back the document number list itself only when no context owns the request;
// ReleaseDocuments can also run on its own, before the handler table is asked for an answer.
mkel__CheckoutDocStyles_Request::~mkel__CheckoutDocStyles_Request()
{
  if (soap == nullptr)
    ReleaseDocuments();
}

void mkel__CheckoutDocStyles_Request::ReleaseDocuments()
{
  protocol_detail::ReleaseIntList(soap, __sizeDocuments, m_Documents);
}

mkel__Command_Response* mkel__CheckoutDocStyles_Request::Execute()
{
  return KelMiniRequestHandlers::GetInstance().Run(*this, soap_new_mkel__CheckoutDocStyles_Response(soap));
}
