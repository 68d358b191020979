/*
 * Answers the readiness request directly in the registered callback, without queuing an order.
 * Unregister removes the callback by the same request type.
 */
#include "ui/shell/orders/KelAreYouReadyHandler.h"

#include "soap/mkel/KelMiniRequestHandlers.h"
#include "soapH.h"
#include "ui/shell/orders/VyMainWindowHandle.h"

void KelAreYouReadyHandler::Register()
{
  KelMiniRequestHandlers::GetInstance().Register(
      SOAP_TYPE_mkel__AreYouReady_Request,
      [](mkel__Command_Request&, mkel__Command_Response& answer, std::stop_token) {
        // The cast is unchecked: it relies on the answer being the response class that belongs to
        // the type registered above.
        Fill(static_cast<mkel__AreYouReady_Response&>(answer));
      });
}

void KelAreYouReadyHandler::Unregister()
{
  KelMiniRequestHandlers::GetInstance().Unregister(SOAP_TYPE_mkel__AreYouReady_Request);
}

void KelAreYouReadyHandler::Fill(mkel__AreYouReady_Response& answer)
{
  answer.m_bReady = true;
  answer.m_Hwnd = VyMainWindowHandle::GetForAnswer();
}
