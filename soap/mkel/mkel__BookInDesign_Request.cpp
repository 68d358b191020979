// Hand-written members of the book request.

#include "soap/detail/ProtocolLists.h"
#include "soap/mkel/KelMiniRequestHandlers.h"

// Empties its own document list only when it lives outside a context; Execute makes the answer in
// the request's context and returns what the handler table returns.
mkel__BookInDesign_Request::~mkel__BookInDesign_Request()
{
  if (soap == nullptr)
    protocol_detail::ResizeObjectList(soap, __sizeInfoBookInDesign, m_InfoBookInDesign, 0,
                                      soap_new_mkel__InfoBookInDesign);
}

mkel__Command_Response* mkel__BookInDesign_Request::Execute()
{
  return KelMiniRequestHandlers::GetInstance().Run(*this, soap_new_mkel__BookInDesign_Response(soap));
}
