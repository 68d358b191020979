/*
 * Turns a styles check-out request into an order and registers that conversion under the request's
 * SOAP type. BuildOrder copies the read-only flag first and then the document IDs in the order of
 * the request.
 */
#include "ui/shell/orders/KelCheckoutDocStylesHandler.h"

#include "soapH.h"
#include "ui/shell/orders/KelOCheckoutDocStyles.h"
#include "ui/shell/orders/KelOrderRequestHandler.h"

namespace {

using CheckoutDocStylesHandler =
    KelOrderRequestHandler<mkel__CheckoutDocStyles_Request, mkel__CheckoutDocStyles_Response>;

} // namespace

void KelCheckoutDocStylesHandler::Register()
{
  CheckoutDocStylesHandler::Register(SOAP_TYPE_mkel__CheckoutDocStyles_Request,
                                     [](mkel__CheckoutDocStyles_Request& request, mkel__CheckoutDocStyles_Response&) {
                                       // The derived order is moved into a pointer to the base
                                       // class, the type this callback returns.
                                       return std::unique_ptr<KelOrden>(BuildOrder(request));
                                     });
}

void KelCheckoutDocStylesHandler::Unregister()
{
  CheckoutDocStylesHandler::Unregister(SOAP_TYPE_mkel__CheckoutDocStyles_Request);
}

std::unique_ptr<KelOCheckoutDocStyles> KelCheckoutDocStylesHandler::BuildOrder(const mkel__CheckoutDocStyles_Request& request)
{
  auto order = std::make_unique<KelOCheckoutDocStyles>(true);
  order->SetReadOnly(request.m_SoloLectura);
  // A null array ends the loop before the first read, even when the size is above zero; the order
  // then has no documents.
  for (int i = 0; i < request.__sizeDocuments && request.m_Documents != nullptr; ++i)
    order->AddDocument(request.m_Documents[i]);
  return order;
}
