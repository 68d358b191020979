// Hand-written members of the document import request.

#include "soap/detail/ProtocolLists.h"
#include "soap/mkel/KelMiniRequestHandlers.h"

// Sizes the list of documents to import through one setter, which the destructor reuses with 0
// when no context owns the request; Execute returns what the handler table returns.
mkel__ImportDocument_Request::~mkel__ImportDocument_Request()
{
  if (soap == nullptr)
    SetInfoImportDocCount(0);
}

void mkel__ImportDocument_Request::SetInfoImportDocCount(int n)
{
  protocol_detail::ResizeObjectList(soap, __sizeInfoImportDoc, m_InfoImportDoc, n,
                                    soap_new_mkel__InfoImportDoc);
}

mkel__Command_Response* mkel__ImportDocument_Request::Execute()
{
  return KelMiniRequestHandlers::GetInstance().Run(*this, soap_new_mkel__ImportDocument_Response(soap));
}
