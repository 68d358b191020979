/*
 * Connects the order request handlers to the local listener and disconnects them again, through
 * two matching lists of static calls. Each handler class stands once in both lists, so a new one
 * needs a line in each.
 */
#include "ui/shell/orders/KelOrderHandlers.h"

#include "ui/shell/orders/KelAreYouReadyHandler.h"
#include "ui/shell/orders/KelBookInDesignHandler.h"
#include "ui/shell/orders/KelCheckoutDocStylesHandler.h"
#include "ui/shell/orders/KelDepositarPaginaHandler.h"
#include "ui/shell/orders/KelGetInfoCurDocHandler.h"
#include "ui/shell/orders/KelImportDocumentHandler.h"
#include "ui/shell/orders/KelRetirarPaginaHandler.h"
#include "ui/shell/orders/KelShowDocumentVersionHandler.h"

// Each order kind adds its handler's registration and removal here.

void RegisterOrderHandlers()
{
  KelAreYouReadyHandler::Register();
  KelRetirarPaginaHandler::Register();
  KelImportDocumentHandler::Register();
  KelShowDocumentVersionHandler::Register();
  KelCheckoutDocStylesHandler::Register();
  KelBookInDesignHandler::Register();
  KelDepositarPaginaHandler::Register();
  KelGetInfoCurDocHandler::Register();
}

// Must name the same handlers as the registration: one left out here would stay registered after
// shut-down has removed the others.
void UnregisterOrderHandlers()
{
  KelAreYouReadyHandler::Unregister();
  KelRetirarPaginaHandler::Unregister();
  KelImportDocumentHandler::Unregister();
  KelShowDocumentVersionHandler::Unregister();
  KelCheckoutDocStylesHandler::Unregister();
  KelBookInDesignHandler::Unregister();
  KelDepositarPaginaHandler::Unregister();
  KelGetInfoCurDocHandler::Unregister();
}
