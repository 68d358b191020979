// Hand-written members of the request that shows document versions.

#include "soap/detail/ProtocolLists.h"
#include "soap/mkel/KelMiniRequestHandlers.h"

// Sizes the list of versions to show through one setter, which the destructor calls with 0 to
// empty the list, but only when no context owns the request; Execute uses the handler table.
mkel__ShowDocumentVersion_Request::~mkel__ShowDocumentVersion_Request()
{
  if (soap == nullptr)
    SetInfoShowVersionDocCount(0);
}

void mkel__ShowDocumentVersion_Request::SetInfoShowVersionDocCount(int n)
{
  protocol_detail::ResizeObjectList(soap, __sizeInfoShowVersionDoc, m_InfoShowVersionDoc, n,
                                    soap_new_mkel__InfoShowVersionDoc);
}

mkel__Command_Response* mkel__ShowDocumentVersion_Request::Execute()
{
  return KelMiniRequestHandlers::GetInstance().Run(*this, soap_new_mkel__ShowDocumentVersion_Response(soap));
}
