#include "ui/shell/orders/KelOrderHandlers.h"

#include "ui/shell/orders/KelAreYouReadyHandler.h"
#include "ui/shell/orders/KelDepositarPaginaHandler.h"
#include "ui/shell/orders/KelGetInfoCurDocHandler.h"
#include "ui/shell/orders/KelRetirarPaginaHandler.h"

// Each order kind adds its handler's registration and removal here.

void RegisterOrderHandlers()
{
  KelAreYouReadyHandler::Register();
  KelRetirarPaginaHandler::Register();
  KelDepositarPaginaHandler::Register();
  KelGetInfoCurDocHandler::Register();
}

void UnregisterOrderHandlers()
{
  KelAreYouReadyHandler::Unregister();
  KelRetirarPaginaHandler::Unregister();
  KelDepositarPaginaHandler::Unregister();
  KelGetInfoCurDocHandler::Unregister();
}
