/*
 * Turns a check-in request into an order and registers that conversion under the request's SOAP
 * type. The request can name a single page, a list of pages or both, and BuildOrder merges them
 * into one order.
 */
#include "ui/shell/orders/KelDepositarPaginaHandler.h"

#include "soapH.h"
#include "ui/shell/orders/KelODepositarPagina.h"
#include "ui/shell/orders/KelOrderRequestHandler.h"

namespace {

using DepositarPaginaHandler = KelOrderRequestHandler<mkel__DepositarPagina_Request, mkel__DepositarPagina_Response>;

// Value of m_IDPag in a request that names no single page.
constexpr int kDepositarNoPage = -1;

} // namespace

void KelDepositarPaginaHandler::Register()
{
  DepositarPaginaHandler::Register(SOAP_TYPE_mkel__DepositarPagina_Request,
                                   [](mkel__DepositarPagina_Request& request, mkel__DepositarPagina_Response&) {
                                     return std::unique_ptr<KelOrden>(BuildOrder(request));
                                   });
}

void KelDepositarPaginaHandler::Unregister()
{
  DepositarPaginaHandler::Unregister(SOAP_TYPE_mkel__DepositarPagina_Request);
}

std::unique_ptr<KelODepositarPagina> KelDepositarPaginaHandler::BuildOrder(const mkel__DepositarPagina_Request& request)
{
  auto order = std::make_unique<KelODepositarPagina>(true, request.m_Revision, request.m_CheckoutLayout,
                                                     request.m_CheckoutContent);
  // The single page goes in ahead of the list: 7 with the list 8, 9 gives 7, 8, 9, and -1 with the
  // same list gives 8, 9.
  if (request.m_IDPag != kDepositarNoPage)
    order->AddPage(request.m_IDPag);
  for (int i = 0; i < request.__sizePaginas && request.m_Paginas != nullptr; ++i)
    order->AddPage(request.m_Paginas[i]);
  return order;
}
