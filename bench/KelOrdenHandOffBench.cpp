// One order hand-off: a worker thread pushes an order and waits for it; the main thread, told that
// the order is queued, runs one idle pass; the worker's wait returns and it reports back. Against a
// bare two-thread atomic wait/notify ping-pong: both rounds start and end on the main thread.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/testing/TestHost.h"
#include "ui/shell/orders/KelOrden.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/VyIdleTask.h"

namespace {

/// An order that notes that it ran.
class NoteOrder final : public KelOrden
{
 public:
  explicit NoteOrder(std::atomic<bool>& ran) : KelOrden(kRetirarPagina, true), ran_(ran) {}
  void Ejecutar() override { ran_.store(true, std::memory_order_release); }

 private:
  std::atomic<bool>& ran_;
};

void OrderHandOff(benchmark::State& state)
{
  hs::TestHost host;
  KelOrdenManager queue;
  VyIdleTask task(nullptr, queue, [] { return std::chrono::steady_clock::now(); }, [] {});
  std::atomic<int> round{0};
  std::atomic<int> pushed{0};
  std::atomic<int> finished{0};
  std::atomic<bool> ran{false};
  std::thread worker([&] {
    for (int next = 1;; ++next) {
      round.wait(next - 1);
      if (round.load() < 0)
        return;
      NoteOrder order(ran);
      queue.Push(&order);
      pushed.store(next);
      pushed.notify_one();
      order.WaitDone();
      finished.store(next);
      finished.notify_one();
    }
  });
  int current = 0;
  for (auto _ : state) {
    ++current;
    ran.store(false);
    round.store(current);
    round.notify_one();
    // The host calls the idle task when it is idle: here once the order is queued, so that a
    // spinning main thread does not compete with the worker for a core.
    pushed.wait(current - 1);
    task.RunTask(0, nullptr);
    if (!ran.load(std::memory_order_acquire))
      state.SkipWithError("the order did not run");
    finished.wait(current - 1);
  }
  round.store(-1);
  round.notify_one();
  worker.join();
}
BENCHMARK(OrderHandOff)->UseRealTime();

void AtomicPingPong(benchmark::State& state)
{
  std::atomic<int> ping{0};
  std::atomic<int> pong{0};
  std::thread worker([&] {
    for (int next = 1;; ++next) {
      ping.wait(next - 1);
      if (ping.load() < 0)
        return;
      pong.store(next);
      pong.notify_one();
    }
  });
  int current = 0;
  for (auto _ : state) {
    ++current;
    ping.store(current);
    ping.notify_one();
    pong.wait(current - 1);
  }
  ping.store(-1);
  ping.notify_one();
  worker.join();
}
BENCHMARK(AtomicPingPong)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
