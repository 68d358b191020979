// The request handlers: requests of the local listener's kinds go through the handler template to
// the main thread and back, and the readiness request answers at once.

#include "ui/shell/orders/KelOrderRequestHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "host/testing/TestHost.h"
#include "soapH.h"
#include "ui/shell/orders/KelAreYouReadyHandler.h"
#include "ui/shell/orders/KelOrdenManager.h"
#include "ui/shell/orders/KelOrderHandlers.h"
#include "ui/shell/orders/OrdersTestSupport.h"
#include "ui/shell/orders/VyIdleTask.h"
#include "ui/shell/orders/VyMainWindowHandle.h"

namespace {

using orders_test::ErrorOrder;
using orders_test::TestOrder;
using CheckOutHandler = KelOrderRequestHandler<mkel__RetirarPagina_Request, mkel__RetirarPagina_Response>;

/// One request in its own context, executed on its own thread as a connection thread would.
class Connection
{
 public:
  // The thread starts last, once the request is filled, because Execute reads it at once. It needs
  // a thread of its own since Execute blocks until the order is done, and the test's thread has to
  // run the idle passes.
  explicit Connection(int firstPage) : context_(soap_new())
  {
    request_ = soap_new_mkel__RetirarPagina_Request(context_);
    // The page array comes from the context, so soap_end releases it together with the request's
    // other data.
    request_->m_Paginas = static_cast<int*>(soap_malloc(context_, sizeof(int)));
    request_->m_Paginas[0] = firstPage;
    request_->__sizePaginas = 1;
    thread_ = std::thread([this] {
      answer_ = static_cast<mkel__RetirarPagina_Response*>(request_->Execute());
      // Set after answer_, so a true flag means that Execute has come back and the answer is
      // stored.
      returned_ = true;
    });
  }
  ~Connection()
  {
    // The join comes before the clean-up because Execute works on objects of this context. After
    // Answer() the thread is no longer joinable and the step is skipped.
    if (thread_.joinable())
      thread_.join();
    soap_destroy(context_);
    soap_end(context_);
    soap_free(context_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Returned() const { return returned_; }
  // Blocks until Execute returns, so the order's pass must have run before. Call it once per
  // connection: a second join on the same thread throws. The reference is good for as long as the
  // connection lives.
  const mkel__RetirarPagina_Response& Answer()
  {
    thread_.join();
    return *answer_;
  }

 private:
  struct soap* context_;
  mkel__RetirarPagina_Request* request_ = nullptr;
  mkel__RetirarPagina_Response* answer_ = nullptr;
  std::atomic<bool> returned_{false};
  std::thread thread_;
};

/// Check-out requests become test orders that record their first page.
class OrderRequests : public ::testing::Test
{
 protected:
  OrderRequests()
  {
    CheckOutHandler::Register(SOAP_TYPE_mkel__RetirarPagina_Request,
                              [this](mkel__RetirarPagina_Request& request, mkel__RetirarPagina_Response&) {
                                // The page is copied out here, so the order does not depend on the
                                // request when it runs later. ran_ needs no lock, as the orders
                                // run in the test's own calls of RunTask.
                                const int page = request.m_Paginas[0];
                                return std::make_unique<TestOrder>([this, page] { ran_.push_back(page); });
                              });
  }
  // The registration is static and the factory captures this fixture, so it must be gone before
  // the fixture is.
  ~OrderRequests() override { CheckOutHandler::Unregister(SOAP_TYPE_mkel__RetirarPagina_Request); }

  // Waits until the handlers' threads have queued `count` orders, at most ten seconds. It returns
  // void because ASSERT_LT needs that.
  void WaitQueued(std::size_t count)
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (KelOrdenManager::GetInstance().Size() < count) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline);
      std::this_thread::yield();
    }
  }

  hs::TestHost host_;
  std::vector<int> ran_;
  // The task works on the shared queue instance, since that is where the handlers put their
  // orders. The save callback is empty because autosave plays no part here.
  VyIdleTask task_{nullptr, KelOrdenManager::GetInstance(), [] { return std::chrono::steady_clock::now(); },
                   [] {}};
};

TEST_F(OrderRequests, TwoRequestsAreAnsweredInTheOrderTheirOrdersRan)
{
  Connection first(11);
  // The second connection starts only after the first order is queued. Otherwise the two threads
  // would race and the expected 11, 12 could come out reversed.
  WaitQueued(1);
  Connection second(12);
  WaitQueued(2);
  // One pass runs one order: this one runs page 11 and releases the first connection, while page
  // 12 stays queued until the next call.
  task_.RunTask(0, nullptr);
  const mkel__RetirarPagina_Response& firstAnswer = first.Answer();
  EXPECT_FALSE(second.Returned()) << "its order waits for the next pass";
  task_.RunTask(0, nullptr);
  const mkel__RetirarPagina_Response& secondAnswer = second.Answer();
  EXPECT_EQ(ran_, (std::vector<int>{11, 12}));
  // A success has a null m_Error. m_nSuccess -1 and m_Hwnd 0 are the same in the failing case
  // below, so m_Error alone tells the two apart.
  for (const auto* answer : {&firstAnswer, &secondAnswer}) {
    EXPECT_EQ(answer->m_Error, nullptr);
    EXPECT_EQ(answer->m_nSuccess, -1);
    EXPECT_EQ(answer->m_Hwnd, 0);
  }
}

TEST_F(OrderRequests, AFailedOrderAnswersItsErrorAndNoSuccess)
{
  // This registration takes over from the fixture's factory for the same request type; the
  // fixture's destructor removes it.
  CheckOutHandler::Register(SOAP_TYPE_mkel__RetirarPagina_Request,
                            [](mkel__RetirarPagina_Request&, mkel__RetirarPagina_Response&) {
                              return std::make_unique<ErrorOrder>(38, L"No open document");
                            });
  Connection connection(1);
  WaitQueued(1);
  task_.RunTask(0, nullptr);
  const mkel__RetirarPagina_Response& answer = connection.Answer();
  ASSERT_NE(answer.m_Error, nullptr);
  EXPECT_EQ(answer.m_Error->m_Codigo, 38);
  EXPECT_EQ(answer.m_Error->m_Descripcion, L"No open document");
  EXPECT_EQ(answer.m_nSuccess, -1);
  EXPECT_EQ(answer.m_Hwnd, 0);
}

TEST(AreYouReady, AnswersReadyWithTheMainWindowHandle)
{
  RegisterOrderHandlers();
  struct soap* context = soap_new();
  auto* request = soap_new_mkel__AreYouReady_Request(context);
  // No idle pass runs in this test, so Execute can return only if the handler answers on the
  // calling thread without queueing an order.
  auto* before = static_cast<mkel__AreYouReady_Response*>(request->Execute());
  EXPECT_TRUE(before->m_bReady);
  EXPECT_EQ(before->m_Hwnd, 0) << "no handle stored yet";
  EXPECT_EQ(before->m_Error, nullptr);
  // The answer carries the low 32 bits of the handle as a signed int: 0x80001234 is 2147488308,
  // and less 2^32 that gives -2147478988.
  VyMainWindowHandle::Set(0x00007FFE80001234);
  auto* after = static_cast<mkel__AreYouReady_Response*>(request->Execute());
  EXPECT_TRUE(after->m_bReady);
  EXPECT_EQ(after->m_Hwnd, -2147478988);
  // Here the upper half is zero and bit 31 is clear, so the handle comes through unchanged.
  VyMainWindowHandle::Set(0x0000000012345678);
  EXPECT_EQ(static_cast<mkel__AreYouReady_Response*>(request->Execute())->m_Hwnd, 0x12345678);
  // The handle is static state, so it goes back to 0 for the tests that follow.
  VyMainWindowHandle::Set(0);
  UnregisterOrderHandlers();
  // Without a handler Execute still returns an answer object, with error 36 in it, so callers need
  // not expect a null.
  auto* unhandled = request->Execute();
  ASSERT_NE(unhandled->m_Error, nullptr) << "the registry's own answer";
  EXPECT_EQ(unhandled->m_Error->m_Codigo, 36);
  soap_destroy(context);
  soap_end(context);
  soap_free(context);
}

} // namespace
