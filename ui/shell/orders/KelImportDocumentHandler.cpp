/*
 * Registers a callback that wraps each import request in an order. Unlike a handler that copies
 * fields one by one, BuildOrder passes the whole request to the order's constructor.
 */
#include "ui/shell/orders/KelImportDocumentHandler.h"

#include "soapH.h"
#include "ui/shell/orders/KelOImportDoc.h"
#include "ui/shell/orders/KelOrderRequestHandler.h"

namespace {

using ImportDocumentHandler = KelOrderRequestHandler<mkel__ImportDocument_Request, mkel__ImportDocument_Response>;

} // namespace

void KelImportDocumentHandler::Register()
{
  ImportDocumentHandler::Register(SOAP_TYPE_mkel__ImportDocument_Request,
                                  [](mkel__ImportDocument_Request& request, mkel__ImportDocument_Response&) {
                                    // The request is taken by reference, so the order is built on
                                    // the caller's object and not on a copy that would end with
                                    // this callback.
                                    return std::unique_ptr<KelOrden>(BuildOrder(request));
                                  });
}

void KelImportDocumentHandler::Unregister()
{
  ImportDocumentHandler::Unregister(SOAP_TYPE_mkel__ImportDocument_Request);
}

std::unique_ptr<KelOImportDoc> KelImportDocumentHandler::BuildOrder(const mkel__ImportDocument_Request& request)
{
  return std::make_unique<KelOImportDoc>(request, true);
}
