// Hand-written members of the document-styles check-out request.

#include "soap/detail/ProtocolLists.h"

mkel__CheckoutDocStyles_Request::~mkel__CheckoutDocStyles_Request()
{
  if (soap == nullptr)
    ReleaseDocuments();
}

void mkel__CheckoutDocStyles_Request::ReleaseDocuments()
{
  protocol_detail::ReleaseIntList(soap, __sizeDocuments, m_Documents);
}
