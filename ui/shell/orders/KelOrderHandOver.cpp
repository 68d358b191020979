#include "ui/shell/orders/KelOrderHandOver.h"

#include <cassert>

#include "host/runtime/Host.h"
#include "host/base/MainThread.h"
#include "soapH.h"
#include "ui/shell/orders/KelOrden.h"
#include "ui/shell/orders/KelOrdenManager.h"

namespace {
constexpr const wchar_t* kShuttingDown = L"The client is shutting down";
}

void HandOverOrder(KelOrden& order, mkel__Command_Response& answer, std::stop_token stop, KelOrdenManager& queue)
{
  // The main thread runs the queue: waiting there for a queued order would wait forever.
  assert(hs::Host::Get() == nullptr || !hs::MainThread::IsCurrent());
  queue.Push(&order);
  if (!order.WaitDone(stop)) {
    if (queue.Withdraw(&order))
      order.SetError(KelOrden::kOrderFailedCode, kShuttingDown);
    else
      order.WaitDone();  // running now, or failed by the queue: its signal comes or came
  }
  order.CopyErrorTo(answer);
}
