#include "ui/shell/orders/KelOrdenManager.h"

#include "host/runner/MainLoop.h"

#include <algorithm>
#include <vector>

#include "ui/shell/orders/KelOrden.h"

KelOrdenManager& KelOrdenManager::GetInstance()
{
  static KelOrdenManager queue;
  return queue;
}

void KelOrdenManager::Push(KelOrden* order)
{
  {
    const std::lock_guard lock(mutex_);
    orders_.push_back(order);
  }
  // The host's idle pass runs the queue: make it come now rather than at the loop's next event.
  hs::WakeMainLoop();
}

KelOrden* KelOrdenManager::First()
{
  const std::lock_guard lock(mutex_);
  if (orders_.empty())
    return nullptr;
  running_ = orders_.front();
  return orders_.front();
}

void KelOrdenManager::Remove(const KelOrden* order)
{
  const std::lock_guard lock(mutex_);
  const auto at = std::find(orders_.begin(), orders_.end(), order);
  if (at == orders_.end())
    return;
  orders_.erase(at);
  if (running_ == order && std::find(orders_.begin(), orders_.end(), order) == orders_.end())
    running_ = nullptr;
}

bool KelOrdenManager::Withdraw(const KelOrden* order)
{
  const std::lock_guard lock(mutex_);
  if (order == running_)
    return false;
  const auto at = std::find(orders_.begin(), orders_.end(), order);
  if (at == orders_.end())
    return false;
  orders_.erase(at);
  return true;
}

void KelOrdenManager::FailAll(int code, const std::wstring& text)
{
  std::vector<KelOrden*> failed;
  {
    const std::lock_guard lock(mutex_);
    std::deque<KelOrden*> kept;
    for (KelOrden* order : orders_) {
      if (order == running_)
        kept.push_back(order);
      else
        failed.push_back(order);
    }
    orders_.swap(kept);
  }
  // Out of the queue, each order belongs to its waiter alone: error first, then the signal, and
  // nothing afterwards.
  for (KelOrden* order : failed) {
    order->SetError(code, text);
    order->NotifyDone();
  }
}

std::size_t KelOrdenManager::Size() const
{
  const std::lock_guard lock(mutex_);
  return orders_.size();
}
