#include "ui/shell/orders/KelOrderHandOver.h"

#include "soapH.h"
#include "ui/shell/orders/KelOrden.h"
#include "ui/shell/orders/KelOrdenManager.h"

namespace {
constexpr const wchar_t* kShuttingDown = L"The client is shutting down";
}

void HandOverOrder(KelOrden& order, mkel__Command_Response& answer, std::stop_token stop, KelOrdenManager& queue)
{
  queue.Push(&order);
  if (!order.WaitDone(stop)) {
    if (queue.Withdraw(&order))
      order.SetError(KelOrden::kOrderFailedCode, kShuttingDown);
    else
      order.WaitDone();  // running now, or failed by the queue: its signal comes or came
  }
  order.CopyErrorTo(answer);
}
