/*
 * Turns a show-versions SOAP request into one order through a callback given to the shared request
 * handler. The callback passes the request to the builder and returns the result as the base order
 * type. Registering and unregistering must name the same SOAP type number.
 */
#include "ui/shell/orders/KelShowDocumentVersionHandler.h"

#include "soapH.h"
#include "ui/shell/orders/KelOShowVersionDoc.h"
#include "ui/shell/orders/KelOrderRequestHandler.h"

namespace {

using ShowDocumentVersionHandler =
    KelOrderRequestHandler<mkel__ShowDocumentVersion_Request, mkel__ShowDocumentVersion_Response>;

} // namespace

void KelShowDocumentVersionHandler::Register()
{
  ShowDocumentVersionHandler::Register(
      SOAP_TYPE_mkel__ShowDocumentVersion_Request,
      [](mkel__ShowDocumentVersion_Request& request, mkel__ShowDocumentVersion_Response&) {
        return std::unique_ptr<KelOrden>(BuildOrder(request));
      });
}

void KelShowDocumentVersionHandler::Unregister()
{
  ShowDocumentVersionHandler::Unregister(SOAP_TYPE_mkel__ShowDocumentVersion_Request);
}

std::unique_ptr<KelOShowVersionDoc>
KelShowDocumentVersionHandler::BuildOrder(const mkel__ShowDocumentVersion_Request& request)
{
  auto order = std::make_unique<KelOShowVersionDoc>(true);
  for (int i = 0; i < request.__sizeInfoShowVersionDoc && request.m_InfoShowVersionDoc != nullptr; ++i) {
    // A null element is skipped rather than ending the loop, so the order may hold fewer versions
    // than the count says.
    if (const mkel__InfoShowVersionDoc* entry = request.m_InfoShowVersionDoc[i]; entry != nullptr)
      order->AddVersion(entry->m_IdDocumento, entry->m_VersionDocumento, entry->m_LocalDocumento, entry->m_filename);
  }
  return order;
}
