#pragma once
// The local listener's check-out request.

#include <memory>

class KelORetirarPagina;
class mkel__RetirarPagina_Request;

/**
    Answers mkel:RetirarPagina with a check-out order (`KelORetirarPagina`) through the order
    request handler: the order is filled from the request, queued, waited for, and its error copied
    into m-Error; m-nSuccess stays -1.
*/
class KelRetirarPaginaHandler
{
 public:
  static void Register();
  static void Unregister();
  /// The order with the request's flags, stage, pages and then editorial items.
  static std::unique_ptr<KelORetirarPagina> BuildOrder(const mkel__RetirarPagina_Request& request);
};
