#pragma once
// The request handler of the local listener's order requests.

#include <functional>
#include <memory>
#include <stop_token>
#include <utility>

#include "soap/mkel/KelMiniRequestHandlers.h"
#include "ui/shell/orders/KelOrden.h"
#include "ui/shell/orders/KelOrderHandOver.h"
#include "ui/shell/orders/KelOrdenManager.h"

/**
    One handler for every request kind that is carried out by an order. `Register` connects a
    request type to a builder that creates the order with notify-on-done set and fills it from the
    request (and, where the order writes its own answer elements, the answer). The handler then:
    pushes the order on the queue, waits for it with the serving thread's stop token, copies its
    error into the answer and deletes it.

    When the stop token fires while the order is still queued (the listener stops), the handler
    takes it back out and answers 36 "The client is shutting down"; when it is already running, the
    handler waits for its end. Runs on connection threads; makes no host call.
*/
template <typename Request, typename Response>
class KelOrderRequestHandler
{
 public:
  using Builder = std::function<std::unique_ptr<KelOrden>(Request& request, Response& answer)>;

  static void Register(long requestType, Builder builder)
  {
    KelMiniRequestHandlers::GetInstance().Register(
        requestType, [builder = std::move(builder)](mkel__Command_Request& request,
                                                    mkel__Command_Response& answer, std::stop_token stop) {
          auto& typedAnswer = static_cast<Response&>(answer);
          const std::unique_ptr<KelOrden> order = builder(static_cast<Request&>(request), typedAnswer);
          HandOver(*order, typedAnswer, std::move(stop), KelOrdenManager::GetInstance());
        });
  }

  static void Unregister(long requestType) { KelMiniRequestHandlers::GetInstance().Unregister(requestType); }

  /// The common steps for an order already built and filled: push, wait, copy the error.
  static void HandOver(KelOrden& order, mkel__Command_Response& answer, std::stop_token stop,
                       KelOrdenManager& queue)
  {
    HandOverOrder(order, answer, std::move(stop), queue);
  }
};
