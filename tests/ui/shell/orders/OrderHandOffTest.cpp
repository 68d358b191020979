// The hand-over of orders from request handlers' threads to the main thread: many producers against
// the idle task, and the queue's shut-down (FailAll and stopped waits).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "host/testing/TestHost.h"
#include "soapH.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/KelOrderHandOver.h"
#include "ui/shell/orders/OrdersTestSupport.h"
#include "ui/shell/orders/VyIdleTask.h"

namespace {

using orders_test::TestOrder;

/// Runs idle passes until `finished` holds; fails after ten seconds.
template <typename Finished>
void PumpUntil(VyIdleTask& task, Finished finished)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The condition is checked before each pass, so no pass runs once it holds. On a timeout
  // ASSERT_LT returns from this helper, not from the test that called it.
  while (!finished()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the orders did not finish in time";
    task.RunTask(0, nullptr);
    std::this_thread::yield();
  }
}

class OrderHandOff : public ::testing::Test
{
 protected:
  hs::TestHost host_;
  // A queue of its own keeps these tests apart from the shared instance. It is declared before
  // task_, which refers to it and so must be destroyed first.
  KelOrdenManager queue_;
  VyIdleTask task_{nullptr, queue_, [] { return std::chrono::steady_clock::now(); }, [] {}};
};

TEST_F(OrderHandOff, EightThreadsOfFiftyOrdersEachGetTheirOwnAnswers)
{
  constexpr int kThreads = 8;
  constexpr int kOrders = 50;
  std::atomic<int> finishedThreads{0};
  // Sized up front with one inner vector per thread: each thread appends to its own, so no lock is
  // needed.
  std::vector<std::vector<int>> answered(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kOrders; ++i) {
        // The code names thread and order: t = 3, i = 4 gives 3005. The + 1 keeps the very first
        // code from being 0, which would mean no error, and 50 orders stay well below the step of
        // 1000.
        const int code = t * 1000 + i + 1;
        TestOrder order([&order, code] { order.SetError(code, std::to_wstring(code)); });
        mkel__RetirarPagina_Response answer{};
        // The order lives on this thread's stack, so the call must not return while the queue or
        // the main thread can still use it. It blocks until the order is done, so a thread has at
        // most one order queued.
        HandOverOrder(order, answer, {}, queue_);
        answered[t].push_back(answer.m_Error != nullptr ? answer.m_Error->m_Codigo : 0);
      }
      ++finishedThreads;
    });
  }
  // The passes must run before the joins: the threads wait for their orders, and joining them
  // first would block for good.
  PumpUntil(task_, [&] { return finishedThreads.load() == kThreads; });
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(answered[t].size(), static_cast<std::size_t>(kOrders)) << "each waiter released once";
    for (int i = 0; i < kOrders; ++i)
      EXPECT_EQ(answered[t][i], t * 1000 + i + 1) << "its own order's error";
  }
  EXPECT_EQ(queue_.Size(), 0u);
  EXPECT_EQ(queue_.First(), nullptr);
}

TEST_F(OrderHandOff, FailAllReleasesTheWaitersOfQueuedOrdersAndNothingRunsAfterwards)
{
  constexpr int kWaiters = 3;
  std::atomic<int> runs{0};
  std::atomic<int> released{0};
  std::vector<int> codes(kWaiters, 0);
  std::vector<std::wstring> texts(kWaiters);
  std::vector<std::thread> threads;
  for (int w = 0; w < kWaiters; ++w) {
    threads.emplace_back([&, w] {
      TestOrder order([&] { ++runs; });
      mkel__RetirarPagina_Response answer{};
      HandOverOrder(order, answer, {}, queue_);
      codes[w] = answer.m_Error != nullptr ? answer.m_Error->m_Codigo : 0;
      texts[w] = answer.m_Error != nullptr ? answer.m_Error->m_Descripcion : L"";
      ++released;
    });
  }
  // FailAll reaches only the orders in the queue at that moment, so all three must be there first.
  // No pass runs meanwhile, so none of them can be started.
  while (queue_.Size() < kWaiters)
    std::this_thread::yield();
  // Each queued order gets this error and its waiter is released; the handler's thread then copies
  // code and text into its own answer.
  queue_.FailAll(36, L"The client is shutting down");
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(released.load(), kWaiters);
  for (int w = 0; w < kWaiters; ++w) {
    EXPECT_EQ(codes[w], 36);
    EXPECT_EQ(texts[w], L"The client is shutting down");
  }
  EXPECT_EQ(queue_.Size(), 0u);
  // The orders were destroyed with their threads' stacks, so the queue must be empty by now: a
  // pointer left behind would dangle in this pass.
  task_.RunTask(0, nullptr);
  EXPECT_EQ(runs.load(), 0) << "no order ran";
}

TEST_F(OrderHandOff, AWaiterWhoseStopTokenFiresTakesItsQueuedOrderBack)
{
  std::stop_source stop;
  std::atomic<bool> ran{false};
  int code = 0;
  std::wstring text;
  std::thread handler([&] {
    TestOrder order([&] { ran = true; });
    mkel__RetirarPagina_Response answer{};
    HandOverOrder(order, answer, stop.get_token(), queue_);
    code = answer.m_Error != nullptr ? answer.m_Error->m_Codigo : 0;
    text = answer.m_Error != nullptr ? answer.m_Error->m_Descripcion : L"";
  });
  // The stop comes only after the order is queued, so the test covers taking an order back and not
  // a hand-over that was stopped before it began.
  while (queue_.Size() < 1)
    std::this_thread::yield();
  stop.request_stop();
  // No pass has run, so the join can succeed only if the stop token wakes the waiter. It then
  // removes its order and answers with the shut-down error.
  handler.join();
  EXPECT_EQ(code, 36);
  EXPECT_EQ(text, L"The client is shutting down");
  EXPECT_EQ(queue_.Size(), 0u);
  task_.RunTask(0, nullptr);
  EXPECT_FALSE(ran.load());
}

TEST_F(OrderHandOff, AStoppedWaiterWaitsForItsRunningOrderToEnd)
{
  std::stop_source stop;
  std::atomic<bool> started{false};
  std::atomic<bool> handlerReturned{false};
  int code = 0;
  // The order asks for the stop while it runs on the main thread: its waiter must not take it back.
  std::thread handler([&] {
    TestOrder order([&] {
      started = true;
      // Stopping from inside the order makes sure that the stop falls while the order is running,
      // with no timing between threads to rely on.
      stop.request_stop();
      // Gives the waiter time to wake on the stop and leave too early, which the next check would
      // catch. If it left, the order on its stack would be destroyed while it is still running.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_FALSE(handlerReturned.load()) << "the waiter left while its order ran";
      // The error is set after the stop, so the code 5 in the answer shows that the waiter stayed
      // until the end of the run.
      order.SetError(5, L"finished");
    });
    mkel__RetirarPagina_Response answer{};
    HandOverOrder(order, answer, stop.get_token(), queue_);
    code = answer.m_Error != nullptr ? answer.m_Error->m_Codigo : 0;
    handlerReturned = true;
  });
  while (queue_.Size() < 1)
    std::this_thread::yield();
  task_.RunTask(0, nullptr);
  handler.join();
  EXPECT_TRUE(started.load());
  EXPECT_EQ(code, 5) << "the order's own error, not the shut-down's";
}

} // namespace
