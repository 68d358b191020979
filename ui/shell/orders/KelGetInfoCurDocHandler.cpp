/*
 * Registers a callback that makes a document-information order for each request of its type. The
 * request's content is not read, as the order works from the answer alone.
 */
#include "ui/shell/orders/KelGetInfoCurDocHandler.h"

#include "soapH.h"
#include "ui/shell/orders/KelOGetInfoDoc.h"
#include "ui/shell/orders/KelOrderRequestHandler.h"

namespace {

using GetInfoCurDocHandler = KelOrderRequestHandler<mkel__GetInfoCurDoc_Request, mkel__GetInfoCurDoc_Response>;

} // namespace

void KelGetInfoCurDocHandler::Register()
{
  GetInfoCurDocHandler::Register(SOAP_TYPE_mkel__GetInfoCurDoc_Request,
                                 [](mkel__GetInfoCurDoc_Request&, mkel__GetInfoCurDoc_Response& answer) {
                                   // The order is built on the answer itself, since that is where
                                   // its results go.
                                   return std::unique_ptr<KelOrden>(std::make_unique<KelOGetInfoDoc>(answer, true));
                                 });
}

void KelGetInfoCurDocHandler::Unregister()
{
  GetInfoCurDocHandler::Unregister(SOAP_TYPE_mkel__GetInfoCurDoc_Request);
}
