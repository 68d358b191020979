/*
 * Ties the close-session request type to a factory that makes its order. Register and Unregister
 * must use the same SOAP type number, since it identifies the entry.
 */
#include "ui/client/KelClientCloseSessionHandler.h"

#include <memory>

#include "soapH.h"
#include "ui/client/KelOClientCloseSession.h"
#include "ui/shell/orders/KelOrderRequestHandler.h"

namespace client_close_session_handler
{

using Handler = KelOrderRequestHandler<mkel__ClientCloseSession_Request, mkel__ClientCloseSession_Response>;

} // namespace client_close_session_handler

void KelClientCloseSessionHandler::Register()
{
    client_close_session_handler::Handler::Register(
        SOAP_TYPE_mkel__ClientCloseSession_Request,
        [](mkel__ClientCloseSession_Request&, mkel__ClientCloseSession_Response&) {
            // The explicit conversion makes the lambda return a KelOrden pointer instead of one to
            // the derived order.
            return std::unique_ptr<KelOrden>(std::make_unique<KelOClientCloseSession>(true));
        });
}

void KelClientCloseSessionHandler::Unregister()
{
    client_close_session_handler::Handler::Unregister(SOAP_TYPE_mkel__ClientCloseSession_Request);
}
