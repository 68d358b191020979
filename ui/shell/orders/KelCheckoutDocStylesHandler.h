#pragma once
// The local listener's styles check-out request.

#include <memory>

class KelOCheckoutDocStyles;
class mkel__CheckoutDocStyles_Request;

/**
    Answers mkel:CheckoutDocStyles with a styles check-out order (`KelOCheckoutDocStyles`) holding
    the request's read-only flag and document ids, through the order request handler.
*/
class KelCheckoutDocStylesHandler
{
 public:
  static void Register();
  static void Unregister();
  static std::unique_ptr<KelOCheckoutDocStyles> BuildOrder(const mkel__CheckoutDocStyles_Request& request);
};
