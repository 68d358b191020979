#pragma once
// One hook of OrderHooks: an observer list of callbacks with the same arguments.

#include <functional>
#include <utility>
#include <vector>

/**
    Callbacks run in registration order. `Register` answers a number that `Unregister` takes; an
    unknown number is ignored. Registration and calls happen on the main thread only. A callback
    may unregister itself or others during a call: the call runs the list as it was when it began.
*/
template <typename... Args>
class OrderHook
{
 public:
  using Callback = std::function<void(Args...)>;

  int Register(Callback callback)
  {
    const int id = ++lastId_;
    entries_.emplace_back(id, std::move(callback));
    return id;
  }

  void Unregister(int id)
  {
    std::erase_if(entries_, [id](const auto& entry) { return entry.first == id; });
  }

  void operator()(Args... args) const
  {
    const auto entries = entries_;
    for (const auto& entry : entries)
      entry.second(args...);
  }

  bool Empty() const { return entries_.empty(); }

 private:
  std::vector<std::pair<int, Callback>> entries_;
  int lastId_ = 0;
};
