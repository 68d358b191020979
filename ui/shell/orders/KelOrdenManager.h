#pragma once
// The process-wide queue of orders waiting for the main thread.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

class KelOrden;

/**
    A sequence of order pointers (front = oldest) under one mutex, held only inside each operation.
    Producers are the request handlers (`Push`, and `Withdraw` when their wait is stopped); the
    consumer is the main thread's idle task (`First`, `Run`, `Remove`). The queue never owns nor
    deletes an order: its creator does. An order stays in the queue while it runs, so a nested pass
    cannot start a second one; `First` marks the order it hands out as running until `Remove`
    takes it out.
*/
class KelOrdenManager
{
 public:
  /// The one queue of the plug-in.
  static KelOrdenManager& GetInstance();

  KelOrdenManager() = default;
  /// Frees the sequence; orders still in it are not deleted.
  ~KelOrdenManager() = default;
  KelOrdenManager(const KelOrdenManager&) = delete;
  KelOrdenManager& operator=(const KelOrdenManager&) = delete;

  /// Appends the order at the back.
  void Push(KelOrden* order);
  /// The front order, left in the queue and marked running; null when the queue is empty.
  KelOrden* First();
  /// Removes the first entry equal to the pointer (compared as a value only: the order may
  /// already be gone); no change when there is none.
  void Remove(const KelOrden* order);
  /// For a waiter whose wait was stopped: removes the order and returns true when it is queued and
  /// not running; false otherwise (it runs now or has run, and its done signal will come or came).
  bool Withdraw(const KelOrden* order);
  /// Shut-down: every queued order that is not running gets (code, text) and its done signal, and
  /// leaves the queue. Orders given their signal are not touched afterwards.
  void FailAll(int code, const std::wstring& text);

  std::size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<KelOrden*> orders_;
  const KelOrden* running_ = nullptr;
};
