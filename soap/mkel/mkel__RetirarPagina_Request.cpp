// Hand-written members of the page check-out request.

#include "soap/detail/ProtocolLists.h"
#include "soap/mkel/KelMiniRequestHandlers.h"

// Carries two separate number lists; ReleasePaginas drops the first alone, while the destructor
// releases both, and only for a request without a context. Execute goes through the handler table.
mkel__RetirarPagina_Request::~mkel__RetirarPagina_Request()
{
  if (soap != nullptr)
    return;
  ReleasePaginas();
  protocol_detail::ReleaseIntList(soap, __sizeEis, m_Eis);
}

void mkel__RetirarPagina_Request::ReleasePaginas()
{
  protocol_detail::ReleaseIntList(soap, __sizePaginas, m_Paginas);
}

mkel__Command_Response* mkel__RetirarPagina_Request::Execute()
{
  return KelMiniRequestHandlers::GetInstance().Run(*this, soap_new_mkel__RetirarPagina_Response(soap));
}
