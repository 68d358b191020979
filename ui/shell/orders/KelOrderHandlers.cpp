#include "ui/shell/orders/KelOrderHandlers.h"

#include "ui/shell/orders/KelAreYouReadyHandler.h"

// Each order kind adds its handler's registration and removal here.

void RegisterOrderHandlers()
{
  KelAreYouReadyHandler::Register();
}

void UnregisterOrderHandlers()
{
  KelAreYouReadyHandler::Unregister();
}
