#pragma once
// The local listener's check-in request.

#include <memory>

class KelODepositarPagina;
class mkel__DepositarPagina_Request;

/**
    Answers mkel:DepositarPagina with a check-in order (`KelODepositarPagina`) through the order
    request handler: the order is filled from the request, queued, waited for, and its error copied
    into m-Error; m-nSuccess stays -1.
*/
class KelDepositarPaginaHandler
{
 public:
  static void Register();
  static void Unregister();
  /// The order with the request's flags and pages: m-IDPag unless it is -1, then m-Paginas.
  static std::unique_ptr<KelODepositarPagina> BuildOrder(const mkel__DepositarPagina_Request& request);
};
