/*
 * Ties the check-out SOAP request to an order: registration gives the shared request handler a
 * callback that builds one order from each request passed to it. The handler takes the base type
 * `KelOrden`, so the callback converts the built order's pointer. Both registration calls use the
 * same SOAP type number and must change together.
 */
#include "ui/shell/orders/KelRetirarPaginaHandler.h"

#include "soapH.h"
#include "ui/shell/orders/KelORetirarPagina.h"
#include "ui/shell/orders/KelOrderRequestHandler.h"

namespace {

using RetirarPaginaHandler = KelOrderRequestHandler<mkel__RetirarPagina_Request, mkel__RetirarPagina_Response>;

} // namespace

void KelRetirarPaginaHandler::Register()
{
  RetirarPaginaHandler::Register(SOAP_TYPE_mkel__RetirarPagina_Request,
                                 [](mkel__RetirarPagina_Request& request, mkel__RetirarPagina_Response&) {
                                   return std::unique_ptr<KelOrden>(BuildOrder(request));
                                 });
}

void KelRetirarPaginaHandler::Unregister()
{
  RetirarPaginaHandler::Unregister(SOAP_TYPE_mkel__RetirarPagina_Request);
}

std::unique_ptr<KelORetirarPagina> KelRetirarPaginaHandler::BuildOrder(const mkel__RetirarPagina_Request& request)
{
  auto order = std::make_unique<KelORetirarPagina>();
  order->SetReadOnly(request.m_SoloLectura);
  order->SetCheckoutLayout(request.m_CheckoutLayout);
  order->SetCheckoutContent(request.m_CheckoutContent);
  order->SetAllEis(request.m_AllEis);
  order->SetStageId(request.m_StageId);
  // The null test is part of the loop condition, so a positive count with a null array adds
  // nothing instead of reading through the pointer.
  for (int i = 0; i < request.__sizePaginas && request.m_Paginas != nullptr; ++i)
    order->AddPage(request.m_Paginas[i]);
  for (int i = 0; i < request.__sizeEis && request.m_Eis != nullptr; ++i)
    order->AddEi(request.m_Eis[i]);
  return order;
}
