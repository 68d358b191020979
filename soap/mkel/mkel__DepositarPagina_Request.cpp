// Hand-written members of the page check-in request.

#include "soap/detail/ProtocolLists.h"
#include "soap/mkel/KelMiniRequestHandlers.h"

// Starts with page -1, both check-out flags on and no page list; the destructor releases that list
// only without a context, and Execute passes the request to the handler table.
mkel__DepositarPagina_Request::mkel__DepositarPagina_Request()
  : m_IDPag(-1),
    m_CheckoutLayout(true),
    m_CheckoutContent(true),
    m_Revision(false),
    __sizePaginas(0),
    m_Paginas(nullptr)
{
}

mkel__DepositarPagina_Request::~mkel__DepositarPagina_Request()
{
  if (soap == nullptr)
    protocol_detail::ReleaseIntList(soap, __sizePaginas, m_Paginas);
}

mkel__Command_Response* mkel__DepositarPagina_Request::Execute()
{
  return KelMiniRequestHandlers::GetInstance().Run(*this, soap_new_mkel__DepositarPagina_Response(soap));
}
